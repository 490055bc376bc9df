// A stream buffer that reads a range of bytes in place.
#ifndef QVFM_DOCUMENTS_MEMORY_BUFFER_STREAM_H_
#define QVFM_DOCUMENTS_MEMORY_BUFFER_STREAM_H_

#include <cstddef>
#include <streambuf>
#include <string_view>

namespace qv::detail {

// Reads [begin, end) and then reports end-of-file; seeking and writing fail.
// Owns nothing: the bytes must outlive it.
struct MemoryBufferStream : std::basic_streambuf<char> {
  MemoryBufferStream(const char* begin, const char* end) {
    // The get area is never written through; the base class wants char*.
    char* first = const_cast<char*>(
        begin);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    setg(first, first,
         const_cast<char*>(
             end));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  }
  ~MemoryBufferStream() override = default;

  // The bytes not read yet, which count as read afterwards: lets a reader
  // use them in place instead of copying them out through the stream.
  std::string_view TakeRest() {
    const std::string_view rest(gptr(),
                                static_cast<std::size_t>(egptr() - gptr()));
    setg(eback(), egptr(), egptr());
    return rest;
  }
};

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_MEMORY_BUFFER_STREAM_H_
