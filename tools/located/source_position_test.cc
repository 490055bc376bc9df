/*
 * Checks SourcePositions::At() against a table of texts, each with one byte offset and the line,
 * byte column and UTF-16 column expected there.
 */
#include "located/source_position.h"

#include <string_view>

#include <gtest/gtest.h>

namespace qvfm_tool::located {
namespace {

struct PositionCase {
  const char* what;
  // Built from a literal, the view ends at the first NUL byte, so a case cannot contain one this
  // way.
  std::string_view text;
  std::size_t offset;
  Position expected;  // line, byte column, UTF-16 column
};

class SourcePositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(SourcePositionTest, LineByteAndUtf16Column) {
  const PositionCase& c = GetParam();
  const Position at = SourcePositions(c.text).At(c.offset);
  EXPECT_EQ(at.line, c.expected.line) << c.what;
  EXPECT_EQ(at.column, c.expected.column) << c.what;
  EXPECT_EQ(at.utf16Column, c.expected.utf16Column) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SourcePositionTest,
    testing::Values(
        PositionCase{"ASCII", "ab\ncd", 4, {2, 2, 2}},
        PositionCase{"CR, CRLF and LF end lines", "a\rb\r\nc\nd", 7, {4, 1, 1}},
        PositionCase{"two bytes, one unit", "\xc3\xa9<", 2, {1, 3, 2}},
        PositionCase{"three bytes, one unit", "\xe4\xb8\xad<", 3, {1, 4, 2}},
        PositionCase{
            "four bytes, two units", "\xf0\x9f\x98\x80<", 4, {1, 5, 3}},
        PositionCase{"a stray byte, one unit", "\xff\xfe<", 2, {1, 3, 3}},
        PositionCase{"only the line's own characters count",
                     "\xe4\xb8\xad\n\xc3\xa9<",
                     6,
                     {2, 3, 2}},
        PositionCase{"the byte order mark is no part of line 1",
                     "\xef\xbb\xbf<a/>",
                     3,
                     {1, 1, 1}},
        PositionCase{"nor of the column after it",
                     "\xef\xbb\xbf\xc3\xa9<",
                     5,
                     {1, 3, 2}},
        PositionCase{"a mark's bytes on line 2 are characters",
                     "\n\xef\xbb\xbf<",
                     4,
                     {2, 4, 2}}));

}  // namespace
}  // namespace qvfm_tool::located
