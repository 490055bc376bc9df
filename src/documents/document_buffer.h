// The one copy of a document's bytes that the XML parser works in. The
// parser writes into its text (terminators, expanded references, condensed
// white space), so it needs bytes of its own, ending in a NUL: every source
// (bytes in memory, a stream, a file) is read or copied straight into such a
// buffer, once.
#ifndef QVFM_DOCUMENTS_DOCUMENT_BUFFER_H_
#define QVFM_DOCUMENTS_DOCUMENT_BUFFER_H_

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace qv::detail {

class DocumentBuffer {
 public:
  // A copy of `text`.
  static DocumentBuffer Copy(std::string_view text);

  // Everything from the stream's position to its end, taken through the
  // stream buffer, leaving the stream's state flags alone; `sizeHint` is
  // what the caller expects to come (0 when it cannot tell) and only saves
  // regrowing. A buffer that throws std::ios_base::failure while reading, or
  // a stream not good afterwards, is a "read error" naming `fileName`.
  static DocumentBuffer Read(std::istream& stream, const std::string& fileName,
                             std::size_t sizeHint);

  // The bytes, followed by a NUL that size() does not count. The parser may
  // overwrite them.
  char* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::string_view text() const { return {bytes_.get(), size_}; }

 private:
  explicit DocumentBuffer(std::size_t capacity);
  // Room for at least one more byte past size_, growing geometrically.
  void Reserve(std::size_t capacity);

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // bytes_ holds capacity_ + 1 (the NUL)
};

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_DOCUMENT_BUFFER_H_
