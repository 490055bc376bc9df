// Escaping for the machine formats: a finding must reach the reader whole,
// whatever bytes its file name and message hold.
#include "located/finding_formats.h"

#include <sstream>

#include <gtest/gtest.h>

#include "cli/json_text.h"
#include "cli/terminal_text.h"

namespace qvfm_tool::located {
namespace {

// A colon and a comma end a property value but are ordinary in a message, so the first check
// expects them untouched and the second expects them escaped.
TEST(GithubCommandsTest, EscapeWhatTheCommandSyntaxReads) {
  EXPECT_EQ(GithubMessage("50% a\r\nb: c, d"), "50%25 a%0D%0Ab: c, d");
  EXPECT_EQ(GithubProperty("a:b,c%\n"), "a%3Ab%2Cc%25%0A");
  std::ostringstream out;
  PrintGithubCommands(out, {{"dir,x/a:b.xml", 3, 7, "enabled-value",
                             "line\none \x1b[2J\x01\xff"},
                            {"c.xml", 0, 0, "missing-root", "none"}});
  EXPECT_EQ(out.str(),
            "::warning file=dir%2Cx/a%3Ab.xml,line=3,col=7,"
            "title=enabled-value::line%0Aone \\e[2J\\x01\\xff\n"
            "::warning file=c.xml,title=missing-root::none\n");
}

TEST(FileUriTest, RelativeStaysRelativeAndBytesArePercentEncoded) {
  EXPECT_EQ(FileUri("src/a b.cc"), "src/a%20b.cc");
  EXPECT_EQ(FileUri("/abs/x#y.xml"), "file:///abs/x%23y.xml");
  // A drive path is recognised on every platform, so this check stands outside the conditional
  // part.
  EXPECT_EQ(FileUri("C:/src/a.cc"), "file:///C:/src/a.cc");
#ifdef _WIN32
  EXPECT_EQ(FileUri("C:\\src\\a.cc"), "file:///C:/src/a.cc");
#else
  // A backslash is a character of a file name here, not a separator.
  EXPECT_EQ(FileUri("dir\\a.cc"), "dir%5Ca.cc");
#endif
  // FileUri has no special case for pseudo files; ArtifactLocation has to catch them before
  // calling it.
  EXPECT_EQ(FileUri("<stdin>"), "%3Cstdin%3E");
  // Encoding goes byte by byte, so one accented letter gives two escapes.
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

TEST(SarifLogTest, BasesUnitsPseudoFilesAndUnreadableFiles) {
  // The byte column 9 and the UTF-16 column 7 differ on purpose, so the startColumn check shows
  // which one was written.
  located::Finding wide{"a.xml", 1, 9, "r1", "caf\xff", 7};
  const auto log = SarifLog({wide, {"<stdin>", 1, 1, "r1", "m"}},
                            {{"r1", "one", "explained"}}, "",
                            {{"gone.xml", "gone.xml: error: cannot open"}});
  const auto& run = log["runs"][0];
  EXPECT_EQ(run["columnKind"], "utf16CodeUnits");
  const auto& first = run["results"][0];
  const auto& where = first["locations"][0]["physicalLocation"];
  EXPECT_EQ(where["region"]["startColumn"], 7);
  EXPECT_EQ(where["artifactLocation"]["uriBaseId"], "SRCROOT");
  // The working directory varies from run to run, so only the scheme and the final slash are
  // compared.
  const std::string base = run["originalUriBaseIds"]["SRCROOT"]["uri"];
  EXPECT_EQ(base.rfind("file:", 0), 0u);
  EXPECT_EQ(base.back(), '/');
  EXPECT_EQ(first["message"]["text"], "caf\\xff");  // no stray byte in JSON
  // Comparing the whole object also proves that neither a URI nor a base was added.
  EXPECT_EQ(
      run["results"][1]["locations"][0]["physicalLocation"]["artifactLocation"],
      (nlohmann::ordered_json{{"description", {{"text", "<stdin>"}}}}));
  EXPECT_FALSE(run["tool"]["driver"]["rules"][0].contains("helpUri"));
  const auto& invocation = run["invocations"][0];
  // One unreadable file is enough to mark the run as failed, though it has results.
  EXPECT_EQ(invocation["executionSuccessful"], false);
  EXPECT_EQ(invocation["toolExecutionNotifications"][0]["message"]["text"],
            "gone.xml: error: cannot open");
}

// The lone backslash stays single, so the escaped form cannot be turned back into the original
// bytes without doubt.
TEST(EscapedTextTest, ControlCharactersBecomeCEscapes) {
  EXPECT_EQ(EscapedText("a\nb\tc\x1b[31m\x7f\x01\\ \xc3\xa9"),
            "a\\nb\\tc\\e[31m\\x7f\\x01\\ \xc3\xa9");
  // Stray bytes, a truncated sequence, an overlong form and C1 controls
  // (U+009B, a terminal's CSI) become escapes; other characters stay.
  EXPECT_EQ(EscapedText("\xff\xe4\xb8 \xc0\xaf \xc2\x9b \xc2\xa0\xe4\xb8\xad"),
            "\\xff\\xe4\\xb8 \\xc0\\xaf \\xc2\\x9b \xc2\xa0\xe4\xb8\xad");
}

// The document covers the layouts and values where two writers could differ: empty containers,
// nesting, a fraction, a negative number, null, quotes and control characters.
TEST(JsonTextTest, WritesWhatDumpWritesForUtf8) {
  const nlohmann::ordered_json document = {
      {"tool", "qvfm"},
      {"empty", nlohmann::ordered_json::object()},
      {"list", {1, 2.5, true, nullptr, "caf\xc3\xa9 \"q\" \\ \n\x01"}},
      {"nested", {{"a", nlohmann::ordered_json::array()}, {"b", {{"c", -3}}}}}};
  EXPECT_EQ(JsonText(document), document.dump(2));
}

}  // namespace
}  // namespace qvfm_tool::located
