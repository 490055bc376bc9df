#include "documents/windows_device_name.h"

#include <array>
#include <cstddef>

namespace qv::detail {

namespace {

bool IsSlash(char c) { return c == '/' || c == '\\'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// The name Windows compares with its device names: the last component up to
// its first dot, without the spaces before that dot or the end.
std::string_view DeviceStem(std::string_view path) {
  std::size_t start = path.size();
  while (start > 0 && !IsSlash(path[start - 1])) --start;
  // A drive letter without a slash ("C:nul") names a file in that drive's
  // current folder.
  if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
  std::string_view name = path.substr(start);
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool IsReservedStem(std::string_view stem) {
  static constexpr std::array<std::string_view, 6> kNames = {
      "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view name : kNames) {
    if (EqualsIgnoringCase(stem, name)) return true;
  }
  if (stem.size() < 4) return false;
  const std::string_view prefix = stem.substr(0, 3);
  if (!EqualsIgnoringCase(prefix, "COM") &&
      !EqualsIgnoringCase(prefix, "LPT")) {
    return false;
  }
  const std::string_view digit = stem.substr(3);
  if (digit.size() == 1) return digit[0] >= '1' && digit[0] <= '9';
  // Superscript one, two and three, in UTF-8.
  return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

WindowsDevice ClassifyWindowsPath(std::string_view path) {
  if (path.size() >= 4 && IsSlash(path[0]) && IsSlash(path[1]) &&
      path[2] == '.' && IsSlash(path[3])) {
    return WindowsDevice::kNamespace;
  }
  return IsReservedStem(DeviceStem(path)) ? WindowsDevice::kReserved
                                          : WindowsDevice::kNone;
}

std::string_view ReservedDeviceName(std::string_view path) {
  return ClassifyWindowsPath(path) == WindowsDevice::kReserved
             ? DeviceStem(path)
             : std::string_view();
}

}  // namespace qv::detail
