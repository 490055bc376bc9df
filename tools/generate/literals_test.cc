#include "generate/literals.h"

#include <gtest/gtest.h>

namespace qvfm_tool::generate {
namespace {

using namespace std::string_literals;

TEST(Literals, CStringLiteralEscapesWhatWouldBreakIt) {
  const struct {
    std::string bytes;
    const char* literal;
  } cases[] = {
      {"Plain/Name", R"("Plain/Name")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash\\", R"("back\\slash\\")"},
      // "??/" would be a backslash to C with trigraphs.
      {"what?\?/", R"("what\?\?/")"},
      {"tab\tnew\nline\r", R"("tab\011new\012line\015")"},
      // Octal escapes end after three digits: a digit after one stays a digit.
      {"\x01"
       "7",
       R"("\0017")"},
      {"nul\0mid"s, R"("nul\000mid")"},
      {"\xC3\xA9\xFF", R"("\303\251\377")"},
      {"\x7F", R"("\177")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CStringLiteral(c.bytes), c.literal) << c.literal;
  }
  EXPECT_EQ(CppNameExpression("a"), "\"a\"");
  EXPECT_EQ(CppNameExpression("a\0b"s), R"(::std::string_view("a\000b", 3))");
}

TEST(Literals, PythonLiteralIsStrForUtf8AndBytesOtherwise) {
  EXPECT_EQ(PythonLiteral("Collaboration/LiveCursors"),
            R"("Collaboration/LiveCursors")");
  EXPECT_EQ(PythonLiteral("q\"b\\\n"), R"("q\"b\\\x0a")");
  EXPECT_EQ(PythonLiteral("caf\xC3\xA9 \xF0\x9F\x98\x80"),
            R"("caf\u00e9 \U0001f600")");
  // A lone continuation byte, an overlong "/", a surrogate: not UTF-8.
  EXPECT_EQ(PythonLiteral("a\x80"), R"(b"a\x80")");
  EXPECT_EQ(PythonLiteral("\xC0\xAF"), R"(b"\xc0\xaf")");
  EXPECT_EQ(PythonLiteral("\xED\xA0\x80\""), R"(b"\xed\xa0\x80\"")");
}

TEST(Literals, CommentTextCannotEndOrExtendTheComment) {
  EXPECT_EQ(CommentText("runtime.xml:3, Release"), "runtime.xml:3, Release");
  EXPECT_EQ(CommentText("a\nb\\"), R"(a\x0Ab\x5C)");
  EXPECT_EQ(CommentText("x*/y/*z"), R"(x*\x2Fy/\x2Az)");
  EXPECT_EQ(CommentText("?\?/"), R"(?\x3F/)");
  EXPECT_EQ(CommentText("\xC3\xA9"), R"(\xC3\xA9)");
}

}  // namespace
}  // namespace qvfm_tool::generate
