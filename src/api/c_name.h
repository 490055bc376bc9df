// The byte strings of the C interface as the std::string the manager's
// operations take.
#ifndef QVFM_API_C_NAME_H_
#define QVFM_API_C_NAME_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::detail {

// The bytes [data, data + length) as a view; NULL (with any length) is the
// empty string, which every operation answers as it answers "".
inline std::string_view CBytes(const char* data, std::size_t length) {
  if (data == nullptr) return {};
  return {data, length};
}

// A NUL-terminated C text; NULL is the empty text.
inline std::string_view CText(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

// The name as a std::string, built in a buffer of the calling thread that is
// kept from call to call: the manager's operations take const std::string&,
// and a fresh string for a name longer than the short-string buffer would
// allocate on every query. After the thread's longest name the buffer no
// longer grows, so the query path allocates nothing. Valid until the
// thread's next call; may throw std::bad_alloc while the buffer grows.
inline const std::string& CName(const char* data, std::size_t length) {
  thread_local std::string buffer;
  buffer.assign(CBytes(data, length));
  return buffer;
}

}  // namespace qv::detail

#endif  // QVFM_API_C_NAME_H_
