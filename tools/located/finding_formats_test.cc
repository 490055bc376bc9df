// Escaping for the machine formats: a finding must reach the reader whole,
// whatever bytes its file name and message hold.
#include "located/finding_formats.h"

#include <sstream>

#include <gtest/gtest.h>

#include "cli/json_text.h"
#include "cli/terminal_text.h"

namespace qvfm_tool::located {
namespace {

TEST(GithubCommandsTest, EscapeWhatTheCommandSyntaxReads) {
  EXPECT_EQ(GithubMessage("50% a\r\nb: c, d"), "50%25 a%0D%0Ab: c, d");
  EXPECT_EQ(GithubProperty("a:b,c%\n"), "a%3Ab%2Cc%25%0A");
  std::ostringstream out;
  PrintGithubCommands(out,
                      {{"dir,x/a:b.xml", 3, 7, "enabled-value", "line\none"},
                       {"c.xml", 0, 0, "missing-root", "none"}});
  EXPECT_EQ(out.str(),
            "::warning file=dir%2Cx/a%3Ab.xml,line=3,col=7,"
            "title=enabled-value::line%0Aone\n"
            "::warning file=c.xml,title=missing-root::none\n");
}

TEST(FileUriTest, RelativeStaysRelativeAndBytesArePercentEncoded) {
  EXPECT_EQ(FileUri("src/a b.cc"), "src/a%20b.cc");
  EXPECT_EQ(FileUri("/abs/x#y.xml"), "file:///abs/x%23y.xml");
  EXPECT_EQ(FileUri("C:\\src\\a.cc"), "file:///C:/src/a.cc");
  EXPECT_EQ(FileUri("<stdin>"), "%3Cstdin%3E");
  EXPECT_EQ(FileUri("caf\xc3\xa9.h"), "caf%C3%A9.h");
}

TEST(SarifLogTest, ARegionOnlyWhereThePositionIsKnown) {
  const std::vector<Rule> rules = {{"r1", "one", "explained"}};
  const auto log =
      SarifLog({{"a.xml", 2, 5, "r1", "m"}, {"a.xml", 0, 0, "r1", "n"}}, rules,
               "file:///doc/lint.md");
  const auto& results = log["runs"][0]["results"];
  EXPECT_EQ(
      results[0]["locations"][0]["physicalLocation"]["region"]["startLine"], 2);
  EXPECT_FALSE(
      results[1]["locations"][0]["physicalLocation"].contains("region"));
  EXPECT_EQ(log["runs"][0]["tool"]["driver"]["rules"][0]["helpUri"],
            "file:///doc/lint.md#r1");
}

TEST(EscapedTextTest, ControlCharactersBecomeCEscapes) {
  EXPECT_EQ(EscapedText("a\nb\tc\x1b[31m\x7f\x01\\ \xc3\xa9"),
            "a\\nb\\tc\\e[31m\\x7f\\x01\\ \xc3\xa9");
}

TEST(JsonTextTest, WritesWhatDumpWritesForUtf8) {
  const nlohmann::ordered_json document = {
      {"tool", "qvfm"},
      {"empty", nlohmann::ordered_json::object()},
      {"list", {1, 2.5, true, nullptr, "caf\xc3\xa9 \"q\" \\ \n\x01"}},
      {"nested", {{"a", nlohmann::ordered_json::array()}, {"b", {{"c", -3}}}}}};
  EXPECT_EQ(JsonText(document), document.dump(2));
}

TEST(JsonTextTest, BytesThatAreNotUtf8BecomeLoneSurrogates) {
  std::string out;
  AppendJsonString(out, "a\xff\xc3\x28\xed\xa0\x80\xf0\x9f\x98\x80");
  EXPECT_EQ(out, "\"a\\udcff\\udcc3(\\udced\\udca0\\udc80\xf0\x9f\x98\x80\"");
}

}  // namespace
}  // namespace qvfm_tool::located
