// The URI mapping in both path styles, whatever the host: it is pure.
#include "lsp/file_uri.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvfm_tool::lsp {
namespace {

constexpr PathStyle kPosix = PathStyle::kPosix;
constexpr PathStyle kWindows = PathStyle::kWindows;

TEST(LspFileUri, MapsUrisToPathsAndBack) {
  struct Case {
    PathStyle style;
    const char* uri;
    const char* path;
    const char* back;  // UriOfPath(path); nullptr: the uri itself
  };
  const std::vector<Case> cases = {
      {kPosix, "file:///ws/a%20b.h", "/ws/a b.h", nullptr},
      {kPosix, "file://localhost/ws/x.cc", "/ws/x.cc", "file:///ws/x.cc"},
      {kPosix, "file:///C:/ws/x.cc", "/C:/ws/x.cc", "file:///C%3A/ws/x.cc"},
      {kWindows, "file:///C:/ws/src/y.h", "C:\\ws\\src\\y.h", nullptr},
      // As one editor sends them: the colon encoded, the drive lower case.
      {kWindows, "file:///c%3A/ws/y.h", "C:\\ws\\y.h", "file:///C:/ws/y.h"},
      {kWindows, "file:///d:", "D:\\", "file:///D:/"},
      {kWindows, "file:///C:/a%20b/%C3%A9.cc", "C:\\a b\\\xC3\xA9.cc", nullptr},
      {kWindows, "file://server/share/x.h", "\\\\server\\share\\x.h", nullptr},
      {kWindows, "file://localhost/C:/x.h", "C:\\x.h", "file:///C:/x.h"},
      // No drive: a path rooted on the current drive.
      {kWindows, "file:///ws/x.cc", "\\ws\\x.cc", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(PathOfUri(c.uri, c.style), std::optional<std::string>(c.path));
    EXPECT_EQ(UriOfPath(c.path, c.style), c.back ? c.back : c.uri);
  }
}

TEST(LspFileUri, RefusesWhatNamesNoLocalFile) {
  struct Case {
    PathStyle style;
    const char* uri;
  };
  const std::vector<Case> cases = {
      {kPosix, "untitled:Untitled-1"},
      {kPosix, "file:relative.h"},
      {kPosix, "file://server/share/x.h"},
      {kPosix, "file:///x%2"},
      {kPosix, "file:///x%zz"},
      {kPosix, "file:///x%00y"},
      {kWindows, "file://server"},
      {kWindows, "file://server/"},
      {kWindows, "file:///C%3"},
      {kWindows, "http://server/share/x.h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(PathOfUri(c.uri, c.style), std::nullopt);
  }
}

}  // namespace
}  // namespace qvfm_tool::lsp
