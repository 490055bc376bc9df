#include "generate/identifier_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tool_error.h"
#include "generate/identifiers.h"

namespace qvfm_tool::generate {
namespace {

struct RuleCase {
  const char* name;
  const char* cpp;    // with the prefix "k"
  const char* snake;  // with the prefix "QVFM_FEATURE_"
};

TEST(IdentifierRule, OddNames) {
  const RuleCase cases[] = {
      {"Collaboration/LiveCursors", "kCollaborationLiveCursors",
       "QVFM_FEATURE_COLLABORATION_LIVE_CURSORS"},
      {"collaboration/live-cursors", "kCollaborationLiveCursors",
       "QVFM_FEATURE_COLLABORATION_LIVE_CURSORS"},
      // Digits: a leading one stays behind the prefix; a pending capital
      // skips digits to the next letter.
      {"3d/view", "k3DView", "QVFM_FEATURE_3D_VIEW"},
      {"v-2beta", "kV2Beta", "QVFM_FEATURE_V_2BETA"},
      {"FirstRunWizardV2", "kFirstRunWizardV2",
       "QVFM_FEATURE_FIRST_RUN_WIZARD_V2"},
      {"Http2Server", "kHttp2Server", "QVFM_FEATURE_HTTP2SERVER"},
      {"HTTPServer", "kHTTPServer", "QVFM_FEATURE_HTTPSERVER"},
      // Dashes, dots, spaces, underscores are all dropped.
      {"a.b-c d_e", "kABCDE", "QVFM_FEATURE_A_B_C_D_E"},
      // Non-ASCII bytes are no letters: dropped, the next letter capital.
      {"caf\xC3\xA9"
       "cr\xC3\xA8me",
       "kCafCrMe", "QVFM_FEATURE_CAF_CR_ME"},
      {"\xFF\xFEx", "kX", "QVFM_FEATURE_X"},
      // Empty components, and names without a letter or digit at all.
      {"A//B/", "kAB", "QVFM_FEATURE_A_B"},
      {"/", "k", "QVFM_FEATURE_"},
      {"", "k", "QVFM_FEATURE_"},
      // Keywords and reserved spellings are harmless behind the prefix.
      {"int", "kInt", "QVFM_FEATURE_INT"},
      {"__reserved", "kReserved", "QVFM_FEATURE_RESERVED"},
      {"_Upper", "kUpper", "QVFM_FEATURE_UPPER"},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(CamelIdentifier("k", c.name), c.cpp) << c.name;
    EXPECT_EQ(SnakeIdentifier("QVFM_FEATURE_", c.name), c.snake) << c.name;
  }
}

// Returns the collision message, or "" when the names take distinct
// identifiers.
std::string Collision(const std::vector<std::string>& names,
                      OutputFormat format) {
  try {
    AssignIdentifiers(names, format, DefaultPrefix(format));
  } catch (const ToolError& error) {
    EXPECT_EQ(error.exit_code(), kExitUsage);
    return error.what();
  }
  return "";
}

TEST(IdentifierRule, CollisionsNameBoth) {
  EXPECT_EQ(Collision({"Live/Cursors", "LiveCursors"}, OutputFormat::kCpp),
            "qvfm generate: error: feature names \"Live/Cursors\" and "
            "\"LiveCursors\" both map to the identifier kLiveCursors (rename "
            "one of them, or see 'qvfm generate --help')");
  // A handle against another feature's name constant.
  EXPECT_NE(
      Collision({"Foo", "FooName"}, OutputFormat::kCpp)
          .find("\"Foo\" and \"FooName\" both map to the identifier kFooName"),
      std::string::npos);
  EXPECT_NE(Collision({"a-b", "a.b"}, OutputFormat::kPython), "");
  // Case tells C++ identifiers apart, not C macros.
  EXPECT_EQ(Collision({"Livecursors", "LiveCursors"}, OutputFormat::kCpp), "");
  EXPECT_NE(Collision({"LiveCursors", "live_cursors"}, OutputFormat::kC), "");
  EXPECT_EQ(Collision({"Livecursors", "LiveCursors"}, OutputFormat::kC), "");
  EXPECT_EQ(Collision({"A", "B", "AB"}, OutputFormat::kC), "");
}

TEST(IdentifierRule, PrefixAndNamespaceChecks) {
  for (const char* good : {"k", "k_", "QVFM_FEATURE_", "Flag2"}) {
    EXPECT_NO_THROW(CheckPrefix(good, OutputFormat::kCpp)) << good;
  }
  for (const char* bad : {"", "_k", "2k", "k__x", "k-", "int", "k\xC3\xA9"}) {
    EXPECT_THROW(CheckPrefix(bad, OutputFormat::kCpp), ToolError) << bad;
  }
  EXPECT_THROW(CheckPrefix("None", OutputFormat::kPython), ToolError);
  EXPECT_NO_THROW(CheckPrefix("None", OutputFormat::kCpp));
  EXPECT_THROW(CheckPrefix("restrict", OutputFormat::kC), ToolError);
  for (const char* good : {"", "features", "app::features", "a_b::c2"}) {
    EXPECT_NO_THROW(CheckNamespace(good)) << good;
  }
  for (const char* bad : {"::a", "a::", "a:::b", "a::::b", "class", "a::new",
                          "_a", "a__b", "a b", "a:b"}) {
    EXPECT_THROW(CheckNamespace(bad), ToolError) << bad;
  }
}

}  // namespace
}  // namespace qvfm_tool::generate
