#include "documents/document_depth.h"

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/reader_depth.h"

namespace qv::detail {
namespace {

using qv::testing::ReaderDepth;

// Texts where a scan that does not follow the reader's rules miscounts: each
// is measured by the scan and parsed by the reader, and the two must agree.
const char* const kReaderCases[] = {
    "<a><b><c/></b></a>",
    "<a></a><b></b><c></c>",
    "<a><b></x><c></c></a>",  // closing tags need not match
    "<a><!-- <b><c><d> --></a>",
    "<a><!-- x -- y --></a>",
    "<a><!--></a>--></a>",
    "<a><![CDATA[<b><c><d>]]></a>",
    "<a><![CDATA[]></a>]]></a>",
    "<?xml version=\"1.0\"?><a/>",
    "<?xml?><a/>",
    "<?><a><b/></a>?><a/>",
    "<!DOCTYPE a [<!ENTITY e \"<b><c>\">]><a></a>",
    "<!DOCTYPE a [ [ ] <b> ]><a/>",
    "<!DOCTYPE a \"[\" <b> ]> <a/>",
    "<!DOCTYPEa [<b>]><a/>",
    "<!DOCTYPE a",
    "<!DOCTYPE a [ <b> ]",
    "<!DOCTYPE a [ [ ]",
    "<a x=\"<b>\" y='>'><c/></a>",
    "<a x='\"' y=\"'\"><c/></a>",
    // An unknown "<!" declaration ends at its first '>', brackets or not.
    "<Features><!x[><a><b></b></a>]></Features>",
    "<![><a><b/></a>",
    "<!ELEMENT a [ <b> ] ><a/>",
    // Quotes in an element name are name characters.
    "<x'><a><b/></a>'></x'>",
    "<x\"><a/>\"></x\">",
    "<a<b><c/></a<b>",
    "<a/ >",
    "<a / >",
    "<a x=\"1\"y=\"2\"/>",
    "<a x = '1' />",
    "<a x=1/>",
    "<a !x='1'/>",
    "<a><b>",
    "<a></a> trailing",
    "  \r\n\t<a/>  ",
    "\xEF\xBB\xBF<a><b/></a>",
    "\xEF\xBB<a/>",
    "<a>&#65;&#x42;&amp;&lt;b&gt;</a>",
    "<a>&#1114111;</a>",
    "<a>&#1114112;</a>",
    "<a>&#x;</a>",
    "<a>&#X41;</a>",
    "<a>&#12a;</a>",
    "<a>&#xFf;&#xfF;&#x1G;</a>",
    "<a>&#xF;&#xf;&#9;&#x9;</a>",
    "<a x='&#x110000;'/>",
    "<a x='&#18446744073709551617;'/>",  // wraps around to 1
    "<a>&#65</a>",
    "<a>& <b/></a>",
    "<a></ a>",
    "<a></a b>",
    "<a></a\t>",
    "</a>",
    "<>",
    "< a/>",
    "<\xC3\xA9><b/></\xC3\xA9>",
    "",
    "   ",
};

TEST(DocumentDepthTest, AgreesWithTheReader) {
  for (const char* text : kReaderCases) {
    const ReaderNesting scanned = MeasureNesting(text);
    const std::optional<int> read = ReaderDepth(text);
    EXPECT_EQ(scanned.parses, read.has_value()) << text;
    if (read) {
      EXPECT_EQ(scanned.depth, *read) << text;
    }
  }
}

TEST(DocumentDepthTest, TheReaderStopsAtNul) {
  const std::string text("<a/>\0<b><c><d>", 14);
  EXPECT_EQ(ReaderDepth(text), 1);
  EXPECT_TRUE(MeasureNesting(text).parses);
  EXPECT_FALSE(FindDepthViolation(text, 1).found);
  EXPECT_FALSE(MeasureNesting(std::string("<a>\0</a>", 8)).parses);
}

TEST(DocumentDepthTest, CountsEveryElementTheReaderEnters) {
  struct Case {
    const char* text;
    int limit;
    bool violation;
  };
  const Case cases[] = {
      {"<a><b><c/></b></a>", 2, true},  // an empty element is one level
      {"<a><b><c/></b></a>", 3, false},
      {"<a><b></b><c></c></a>", 2, false},
      {"<a><b>", 1, true},  // unclosed elements count as they open
      {"<a><!x[><b><c></c></b>]></a>", 2, true},
      {"<x'><b><c/></b>'></x'>", 2, true},
      {"<a x='>' y=\"<b>\"/>", 0, true},
      // The reader stops at its first error, so nothing after it counts.
      {"<a x=1><b><c><d>", 1, false},
      {"<a><!-- unterminated <b><c>", 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindDepthViolation(c.text, c.limit).found, c.violation) << c.text;
  }
}

TEST(DocumentDepthTest, ReportsTheOffendingTag) {
  const DepthViolation violation = FindDepthViolation("<a>\n <b>\n  <c/>", 2);
  ASSERT_TRUE(violation.found);
  EXPECT_EQ(violation.offset, 11u);
}

// The reported bypasses, a hundred thousand levels each.
TEST(DocumentDepthTest, DeepTextsBehindMarkupAreFound) {
  const int levels = 100000;
  std::string open;
  std::string close;
  for (int i = 0; i < levels; ++i) {
    open += "<a>";
    close += "</a>";
  }
  // The levels inside the markup `start` ... `end`, within <Features>.
  const auto behind = [&](std::string_view start, std::string_view end,
                          std::string_view closing) {
    std::string text = "<Features>";
    text.append(start).append(open).append(end).append(close);
    text.append(closing).append("</Features>");
    return text;
  };
  for (const std::string& text :
       {behind("<!x[>", "]>", ""), behind("<![>", "]>", ""),
        behind("<x'>", "'>", "</x'>")}) {
    EXPECT_TRUE(FindDepthViolation(text, 256).found) << text.substr(0, 20);
  }
  // '<' is a name character: this is one element.
  EXPECT_EQ(MeasureNesting(std::string(levels, '<') + "a/>").depth, 1);
}

TEST(DocumentDepthTest, MillionLevelsAreScannedFlat) {
  std::string text;
  for (int i = 0; i < 1000000; ++i) text += "<a>";
  EXPECT_TRUE(FindDepthViolation(text, 256).found);
  EXPECT_EQ(MeasureNesting(text).depth, 1000000);
}

}  // namespace
}  // namespace qv::detail
