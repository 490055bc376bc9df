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

// A C name as the const std::string& the manager's operations take, made
// without allocating: a name that fits a string's inline buffer is built on
// the stack; a longer one in a buffer of the calling thread that is kept from
// call to call, so that it grows to the thread's longest name once and then
// never again. (A fresh string for a long name would allocate on every
// query.) Valid while the object lives and the thread makes no other C call;
// the constructor may throw std::bad_alloc while the thread's buffer grows.
class CName {
 public:
  CName(const char* data, std::size_t length);
  CName(const CName&) = delete;
  CName& operator=(const CName&) = delete;

  [[nodiscard]] const std::string& str() const { return *name_; }

 private:
  std::string inline_;
  const std::string* name_;
};

}  // namespace qv::detail

#endif  // QVFM_API_C_NAME_H_
