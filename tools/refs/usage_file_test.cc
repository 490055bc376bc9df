/*
 * Checks how usage files are read from JSON text built in the tests, with no file on disk. A small
 * builder wraps the entries and trailing members a case supplies in an otherwise valid document,
 * so one member at a time can be left out, repeated or spoiled. Accepted text is judged by the
 * struct it yields, refused text by a ToolError that names the label and the reason. The last test
 * calls ParseJsonKeepingBytes directly, for its nesting limit and error positions.
 */
#include "refs/usage_file.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/json_input.h"
#include "cli/tool_error.h"

namespace qvfm_tool::refs {
namespace {

// The members every usage file has, around `queried`.
std::string File(const std::string& queried,
                 const std::string& rest = R"("unknown": [], )"
                                           R"("unknownDropped": 0, )"
                                           R"("neverQueried": [])") {
  // "format" and "platform" are fixed here, so a case about either one writes its whole document
  // itself. `rest` replaces all three later members at once: a case that passes it must repeat
  // those it wants kept, or the first one missing becomes the error.
  return R"({"format": 1, "platform": "linux", "queried": [)" + queried +
         "], " + rest + "}";
}

// Builds the list that is too long: 1,024 copies of a name plus the last one written out make
// 1,025, so the refusal comes when the list already holds kMaxUnknownNames.
std::string Repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(UsageFileTest, ReadsEveryMemberAndTheBytesOfEscapedNames) {
  const UsageFile file = ParseUsageFile(
      "u.json",
      File(R"({"name": "A/B", "enabled": true, "stage": "PublicBeta",)"
           R"( "reason": "ancestorDisabled", "decidedBy": "A", "more": 1})",
           R"("unknown": ["x\udcff\udc80", "\ud83d\udc80", "\u00ff"], )"
           R"("unknownDropped": 7, "neverQueried": ["C"], "later": {})"));
  // The label comes from the argument, since the JSON itself carries no file name.
  EXPECT_EQ(file.label, "u.json");
  EXPECT_EQ(file.platform, "linux");
  ASSERT_EQ(file.queried.size(), 1u);
  EXPECT_EQ(file.queried[0], (QueriedFeature{"A/B", true, "PublicBeta",
                                             "ancestorDisabled", "A"}));
  // A lone \udcXX is the byte; one after a high surrogate is half of a
  // character, and \u00ff is the character U+00FF.
  EXPECT_EQ(file.unknown, (std::vector<std::string>{
                              "x\xff\x80", "\xF0\x9F\x92\x80", "\xC3\xBF"}));
  EXPECT_EQ(file.unknownDropped, 7u);
  EXPECT_EQ(file.neverQueried, std::vector<std::string>{"C"});
}

TEST(UsageFileTest, RefusesWhatIsNoUsageFileOfFormatOne) {
  // Valid by itself, so a case that uses it fails on what is placed beside it; the reader keeps
  // only the first error it meets.
  const std::string entry =
      R"({"name": "A", "enabled": true, "stage": "Release", "reason": "override"})";
  const struct {
    std::string text;
    std::string why;
  } cases[] = {
      {"<Features/>", "parse error at line 1, column 1"},
      {"[]", "not a JSON object"},
      {R"({"format": 2})", "format 2, where this version reads format 1"},
      {R"({"format": "1"})", "\"format\" is not an integer"},
      {R"({"platform": "linux"})", "no \"format\" member"},
      {File(entry, R"("unknownDropped": 0, "neverQueried": [])"),
       "no \"unknown\" member"},
      {File(R"({"name": "A", "enabled": 1, "stage": "Release",)"
            R"( "reason": "override"})"),
       "\"queried\"[0]: \"enabled\" is not true or false"},
      {File(entry + R"(, {"name": "A", "enabled": true, "stage": "Beta",)"
                    R"( "reason": "override"})"),
       "\"queried\"[1]: stage \"Beta\" is not Disabled"},
      {File(R"({"name": "A", "enabled": true, "stage": "Release",)"
            R"( "reason": "Override"})"),
       "reason \"Override\" is none this version knows"},
      {File(entry, R"("unknown": [3], "unknownDropped": 0, )"
                   R"("neverQueried": [])"),
       "\"unknown\"[0] is not a string"},
      {File(entry, R"("unknown": [], "unknownDropped": -1, )"
                   R"("neverQueried": [])"),
       "\"unknownDropped\" is not a count"},
      // Surrogates other than escaped bytes stay errors, as in strict JSON.
      {File(entry, R"("unknown": ["\udc7f"], "unknownDropped": 0, )"
                   R"("neverQueried": [])"),
       "surrogate"},
      {File(entry, R"("unknown": ["\ud800"], "unknownDropped": 0, )"
                   R"("neverQueried": [])"),
       "surrogate"},
      {File(entry, R"("unknown": [], "unknown": [], "unknownDropped": 0, )"
                   R"("neverQueried": [])"),
       "\"unknown\" is given twice"},
      {File(R"({"name": "A", "enabled": true, "stage": "Release"})"),
       "\"queried\"[0]: no \"reason\" member"},
      {File(entry, "\"unknown\": [" + Repeated("\"u\", ", 1024) +
                       "\"u\"], \"unknownDropped\": 0, \"neverQueried\": []"),
       "\"unknown\" lists more than 1024 names"},
      // The format is named first, whatever else is wrong.
      {R"({"queried": 3, "format": 2})", "format 2, where"},
  };
  for (const auto& c : cases) {
    try {
      ParseUsageFile("u.json", c.text);
      // Not fatal, so the remaining cases still run after one is wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ToolError& error) {
      const std::string what = error.what();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test; syntax errors and content errors must share the prefix.
      EXPECT_EQ(what.rfind("u.json: error: not a qvfm usage file: ", 0), 0u)
          << what;
      EXPECT_NE(what.find(c.why), std::string::npos) << what;
    }
  }
}

// Members of a later version are skipped, however deep, and keep nothing.
TEST(UsageFileTest, IgnoresUnknownMembersAtAnyDepth) {
  // The reader counts the depth of a skipped value instead of keeping a frame for each level: the
  // first bracket sets the count to 1, the 100,000th brings it to 100,000, and the closing ones
  // return it to 0. Only then are keys noted again, so "neverQueried" after "y" is still found.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const UsageFile file = ParseUsageFile(
      "u.json", File(R"({"name": "A", "enabled": false, "stage": "Disabled",)"
                     R"( "reason": "emptyName", "x": )" +
                         deep + "}",
                     R"("unknown": [], "unknownDropped": 0, "y": )" + deep +
                         R"(, "neverQueried": [])"));
  ASSERT_EQ(file.queried.size(), 1u);
  EXPECT_EQ(file.queried[0],
            (QueriedFeature{"A", false, "Disabled", "emptyName", ""}));
}

// The parser's positions are those of the input, escaped bytes and all; the
// document reader bounds the nesting.
TEST(UsageFileTest, ErrorPositionsAreTheInputs) {
  // With a limit of 8, nine nested arrays are refused and eight are accepted, which pins the bound
  // from both sides.
  EXPECT_THROW(
      ParseJsonKeepingBytes(std::string(9, '[') + std::string(9, ']'), 8),
      JsonInputError);
  EXPECT_NO_THROW(
      ParseJsonKeepingBytes(std::string(8, '[') + std::string(8, ']'), 8));
  try {
    ParseJsonKeepingBytes("[\"\\udcff\\udcfe\",\n x]", 8);
    ADD_FAILURE() << "accepted";
  } catch (const JsonInputError& error) {
    EXPECT_NE(std::string(error.what()).find("line 2, column 2"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace qvfm_tool::refs
