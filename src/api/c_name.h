// The byte strings of the C interface as the views the manager's operations
// take: a name is searched where the host keeps it and copied only where the
// manager keeps it (a recorded name).
#ifndef QVFM_API_C_NAME_H_
#define QVFM_API_C_NAME_H_

#include <cstddef>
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

}  // namespace qv::detail

#endif  // QVFM_API_C_NAME_H_
