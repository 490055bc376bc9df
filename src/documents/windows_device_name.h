// The paths that Windows opens as a device whatever a folder holds: a
// reserved device name as the last component (NUL, CON, COM1, and aux.xml,
// as the name counts only up to its first dot), or the device namespace
// (\\.\pipe\x). The rule is Windows', written here for every platform so
// that it is tested everywhere; only a Windows build refuses such paths.
#ifndef QVFM_SRC_DOCUMENTS_WINDOWS_DEVICE_NAME_H_
#define QVFM_SRC_DOCUMENTS_WINDOWS_DEVICE_NAME_H_

#include <string_view>

namespace qv::detail {

enum class WindowsDevice {
  kNone,       // an ordinary path
  kNamespace,  // starts with \\.\ (or //./): \\.\pipe\x, \\.\NUL
  kReserved,   // its last component is a reserved device name
};

// What `path` (UTF-8, either slash) is to Windows. A reserved name is CON,
// PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9 or LPT1 to LPT9 (the digit
// also as a superscript 1, 2 or 3), in any case, followed by nothing, by
// spaces, or by a dot and anything: "nul", "Aux.xml", "C:\docs\com1 .txt".
WindowsDevice ClassifyWindowsPath(std::string_view path);

// The reserved name as `path` writes it ("Aux" for "docs/Aux.xml"); empty
// unless ClassifyWindowsPath(path) is kReserved.
std::string_view ReservedDeviceName(std::string_view path);

}  // namespace qv::detail

#endif  // QVFM_SRC_DOCUMENTS_WINDOWS_DEVICE_NAME_H_
