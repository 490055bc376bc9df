#include "documents/document_path.h"

namespace qv {

std::filesystem::path DocumentPath(const std::string& utf8Path) {
#if defined(_WIN32)
  // A narrow path would be read in the ANSI code page. u8path is deprecated
  // in C++20 in favour of char8_t strings, which C++17 hosts do not have;
  // it stays the one conversion that means the same in both.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  return std::filesystem::u8path(utf8Path);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#else
  return std::filesystem::path(utf8Path);
#endif
}

}  // namespace qv
