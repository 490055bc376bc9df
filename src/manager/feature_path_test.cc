/*
 * Checks the splitting of names into components and the walk over their ancestors. Two helpers
 * collect results into owned strings, so that cases compare as plain lists. The cases cover both
 * loops of the walk: prefixes of the name itself, and prefixes of the joined form.
 */
#include "manager/feature_path.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "documents/text_tokens.h"

namespace qv::detail {
namespace {

std::vector<std::string> Tokens(std::string_view text, const char* delimiters) {
  std::vector<std::string_view> views;
  SplitTokens(text, delimiters, views);
  return {views.begin(), views.end()};
}

std::vector<std::string> Ancestors(std::string_view name) {
  std::vector<std::string> out;
  ForEachAncestorPath(name, [&](std::string_view ancestor) {
    // Copied because an odd name's ancestors may point into a buffer that is gone once the walk
    // returns.
    out.emplace_back(ancestor);
    return true;
  });
  return out;
}

using Strings = std::vector<std::string>;

TEST(FeaturePathTest, SplitTokensDropsEveryDelimiter) {
  EXPECT_EQ(Tokens("win,mac", ", "), (Strings{"win", "mac"}));
  EXPECT_EQ(Tokens(" ,win , ,mac,, ", ", "), (Strings{"win", "mac"}));
  EXPECT_EQ(Tokens("", ", "), Strings{});
  EXPECT_EQ(Tokens(",, ,", ", "), Strings{});
  EXPECT_EQ(Tokens("/A//B/", "/"), (Strings{"A", "B"}));
  EXPECT_EQ(Tokens("win\tmac", ", "), (Strings{"win\tmac"}));  // no classes
  // The explicit length keeps the embedded null, which would otherwise end the text at "a".
  EXPECT_EQ(Tokens(std::string_view("a\0b/c", 5), "/"),
            (Strings{std::string("a\0b", 3), "c"}));
  Strings appended = {"kept"};
  std::vector<std::string_view> views(appended.begin(), appended.end());
  SplitTokens("x", "/", views);
  // The new token is appended: "kept" stays, giving 2.
  EXPECT_EQ(views.size(), 2u);
}

TEST(FeaturePathTest, AncestorsAreTheJoinedLeadingComponents) {
  // "A/B//C//D" uses both loops: "A" is a prefix of the name, then the doubled slash at index 3
  // switches to "A/B/C/D", searched from 3, which gives "A/B" and "A/B/C".
  const std::pair<const char*, Strings> cases[] = {
      {"A/B/C", {"A", "A/B"}},
      {"A", {}},
      {"", {}},
      {"///", {}},
      {"A/B/", {"A"}},
      {"/A//B/C", {"A", "A/B"}},
      {"A//B/C", {"A", "A/B"}},
      {"A/B//C//D", {"A", "A/B", "A/B/C"}},
      {"//A", {}},
      {"A//", {}},
      {"A/B/C/", {"A", "A/B"}},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(Ancestors(name), expected) << name;
  }
}

TEST(FeaturePathTest, PlainAncestorsArePrefixesOfTheName) {
  const std::string name = "Group/Sub/Leaf";
  ForEachAncestorPath(name, [&](std::string_view ancestor) {
    // Equal pointers show that a plain name is handed out without copying.
    EXPECT_EQ(ancestor.data(), name.data());
    return true;
  });
}

TEST(FeaturePathTest, LongOddNamesAreJoinedCorrectly) {
  std::string name;
  std::string plain;
  // The joined form has 1389 characters, well past kInlineSize, so this covers the move to the
  // heap.
  for (int i = 0; i < 300; ++i) {
    name += "//c" + std::to_string(i);
    plain += (i ? "/c" : "c") + std::to_string(i);
  }
  const Strings ancestors = Ancestors(name);
  ASSERT_EQ(ancestors.size(), 299u);
  EXPECT_EQ(ancestors.back() + "/c299", plain);
}

TEST(FeaturePathTest, PathComponentsAreTheSlashTokens) {
  for (const std::string_view name : std::vector<std::string_view>{
           "A/B/C", "", "/", "///", "/A//B/", "A", "AB//", "//A/B//C//",
           std::string_view("a\0/b", 4)}) {
    std::vector<std::string_view> components;
    ForEachPathComponent(name,
                         [&](std::string_view c) { components.push_back(c); });
    std::vector<std::string_view> tokens;
    SplitTokens(name, "/", tokens);
    EXPECT_EQ(components, tokens) << name;
  }
}

TEST(FeaturePathTest, WalkStopsWhenAsked) {
  int calls = 0;
  ForEachAncestorPath("A/B/C/D", [&](std::string_view) { return ++calls < 2; });
  EXPECT_EQ(calls, 2);
  // Both names turn odd at their first slash, so the stop happens in the loop over the joined
  // form.
  for (const char* odd : {"A//B/C/D", "/A/B/C/D"}) {
    calls = 0;
    ForEachAncestorPath(odd, [&](std::string_view) { return ++calls < 2; });
    EXPECT_EQ(calls, 2) << odd;
  }
}

}  // namespace
}  // namespace qv::detail
