#include "documents/document_error.h"

#include <utility>

namespace qv::detail {

namespace {

// "FILE(LINE): MESSAGE", as the XML reader's errors read, with
// "<unspecified file>" for a document without a file and no "(LINE)"
// without a line.
std::string Describe(const std::string& message, const std::string& file,
                     unsigned long line) {
  std::string text = file.empty() ? "<unspecified file>" : file;
  if (line != 0) text += "(" + std::to_string(line) + ")";
  return text + ": " + message;
}

}  // namespace

DocumentError::DocumentError(std::string message, std::string file,
                             unsigned long line)
    : std::runtime_error(Describe(message, file, line)),
      message_(std::move(message)),
      file_(std::move(file)),
      line_(line) {}

}  // namespace qv::detail
