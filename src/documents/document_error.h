// The error of a feature document that cannot be opened, read or parsed:
// what went wrong, the file (empty for a stream or bytes in memory) and the
// line (0 where there is none). The readers throw it; the library turns it
// into kStatusDocumentError and the tool into its "FILE:LINE: error:" line.
#ifndef QVFM_DOCUMENTS_DOCUMENT_ERROR_H_
#define QVFM_DOCUMENTS_DOCUMENT_ERROR_H_

#include <stdexcept>
#include <string>

namespace qv::detail {

class DocumentError : public std::runtime_error {
 public:
  DocumentError(std::string message, std::string file, unsigned long line);

  const std::string& message() const { return message_; }
  const std::string& file() const { return file_; }
  unsigned long line() const { return line_; }

 private:
  std::string message_;
  std::string file_;
  unsigned long line_;
};

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_DOCUMENT_ERROR_H_
