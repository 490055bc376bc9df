/*
 * Runs a table of paths through ClassifyWindowsPath() and ReservedDeviceName() and checks both
 * results for each row.
 */
#include "documents/windows_device_name.h"

#include <gtest/gtest.h>

#include <string_view>

namespace qv::detail {
namespace {

struct PathCase {
  std::string_view path;
  WindowsDevice device;
  // Spelled as in the path, since the stem is a view of it with its case kept; empty unless
  // `device` is kReserved.
  std::string_view reserved_name;
};

TEST(WindowsDeviceName, ClassifiesPathsAsWindowsOpensThem) {
  // The near misses each stop at a different step: "COM10" leaves "10" after its prefix, neither
  // one digit nor a superscript; ".nul" has an empty stem, as its first dot comes first; "C:" has
  // nothing after the drive; in "nul/features.xml" only the last component counts.
  constexpr PathCase kCases[] = {
      {"NUL", WindowsDevice::kReserved, "NUL"},
      {"nul", WindowsDevice::kReserved, "nul"},
      {"CON", WindowsDevice::kReserved, "CON"},
      {"COM1", WindowsDevice::kReserved, "COM1"},
      {"lpt9", WindowsDevice::kReserved, "lpt9"},
      {"COM\xC2\xB9", WindowsDevice::kReserved, "COM\xC2\xB9"},
      {"CONOUT$", WindowsDevice::kReserved, "CONOUT$"},
      // The name counts up to its first dot, without trailing spaces.
      {"aux.xml", WindowsDevice::kReserved, "aux"},
      {"Aux.tar.gz", WindowsDevice::kReserved, "Aux"},
      {"nul .xml", WindowsDevice::kReserved, "nul"},
      {"C:\\docs\\prn.xml", WindowsDevice::kReserved, "prn"},
      {"docs/con", WindowsDevice::kReserved, "con"},
      {"C:nul", WindowsDevice::kReserved, "nul"},
      {"\\\\.\\pipe\\x", WindowsDevice::kNamespace, ""},
      {"//./NUL", WindowsDevice::kNamespace, ""},
      // Ordinary files, however close.
      {"COM0", WindowsDevice::kNone, ""},
      {"COM10", WindowsDevice::kNone, ""},
      {"COM", WindowsDevice::kNone, ""},
      {"auxiliary.xml", WindowsDevice::kNone, ""},
      {"xnul", WindowsDevice::kNone, ""},
      {"nul/features.xml", WindowsDevice::kNone, ""},
      {".nul", WindowsDevice::kNone, ""},
      {"\\\\?\\C:\\features.xml", WindowsDevice::kNone, ""},
      {"\\\\server\\share\\features.xml", WindowsDevice::kNone, ""},
      {"", WindowsDevice::kNone, ""},
      {"C:", WindowsDevice::kNone, ""},
  };
  for (const PathCase& c : kCases) {
    // A failed EXPECT_EQ lets the loop go on, so the streamed path tells which row failed.
    EXPECT_EQ(ClassifyWindowsPath(c.path), c.device) << c.path;
    EXPECT_EQ(ReservedDeviceName(c.path), c.reserved_name) << c.path;
  }
}

}  // namespace
}  // namespace qv::detail
