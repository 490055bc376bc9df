/*
 * Checks the diff writer in two ways: against exact expected text for small cases, and by applying
 * its output to the old text and comparing the result with the new one. Apply is a small strict
 * patch tool for that second way, so a wrong line number, context line or hunk order shows up as a
 * mismatch. The random test feeds it many small texts full of repeated lines.
 */
#include "prune/unified_diff.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvfm_prune {
namespace {

// Applies a unified diff as patch does, strictly: every context and
// removed line must match.
std::string Apply(const std::string& before, const std::string& diff) {
  std::vector<std::string> lines;
  std::istringstream in(before);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::string> out;
  std::size_t next = 0;  // the next line of `before` not yet copied
  std::istringstream patch(diff);
  std::string line;
  std::getline(patch, line);  // ---
  std::getline(patch, line);  // +++
  while (std::getline(patch, line)) {
    if (line.rfind("@@ -", 0) == 0) {
      // std::stoul stops at the first character that is not a digit, so "1,3 +1,2 @@" gives 1.
      std::size_t start = std::stoul(line.substr(4));
      const std::size_t comma = line.find(',');
      const std::size_t space = line.find(' ', 4);
      // The comma belongs to the old range only when it comes before the space; in "@@ -1 +1,2 @@"
      // it does not.
      const bool empty = comma < space && line.substr(comma + 1, 1) == "0";
      // An empty range names the line before it, so its number already equals the count of lines
      // to copy first: "-0,0" copies none.
      if (!empty) --start;  // numbered from 1
      while (next < start) out.push_back(lines.at(next++));
    } else if (line[0] == ' ') {
      EXPECT_EQ(lines.at(next), line.substr(1));
      out.push_back(lines.at(next++));
    } else if (line[0] == '-') {
      EXPECT_EQ(lines.at(next++), line.substr(1));
    } else if (line[0] == '+') {
      out.push_back(line.substr(1));
    }
  }
  while (next < lines.size()) out.push_back(lines[next++]);
  std::string result;
  // Each line gets a line end, so this works for texts that end in one, as the random test's do.
  for (const std::string& kept : out) result += kept + "\n";
  return result;
}

TEST(UnifiedDiff, WritesHunksAsDiffDoes) {
  EXPECT_EQ(UnifiedDiff("f.cc", "a\nb\n", "a\nb\n"), "");
  EXPECT_EQ(UnifiedDiff("f.cc", "a\nb\nc\n", "a\nc\n"),
            "--- a/f.cc\n+++ b/f.cc\n@@ -1,3 +1,2 @@\n a\n-b\n c\n");
  EXPECT_EQ(UnifiedDiff("f.cc", "", "x\n"),
            "--- a/f.cc\n+++ b/f.cc\n@@ -0,0 +1 @@\n+x\n");
  EXPECT_EQ(UnifiedDiff("f.cc", "x", "y"),
            "--- a/f.cc\n+++ b/f.cc\n@@ -1 +1 @@\n-x\n\\ No newline at end of "
            "file\n+y\n\\ No newline at end of file\n");
}

TEST(UnifiedDiff, FarApartChangesMakeTwoHunks) {
  std::string before;
  for (int i = 0; i < 20; ++i) before += std::to_string(i) + "\n";
  std::string after = before;
  after.replace(after.find("2\n"), 2, "two\n");
  after.replace(after.find("17\n"), 3, "");
  const std::string diff = UnifiedDiff("f", before, after);
  EXPECT_NE(diff.find("@@ -1,6 +1,6 @@"), std::string::npos) << diff;
  EXPECT_NE(diff.find("@@ -15,6 +15,5 @@"), std::string::npos) << diff;
}

// Any pair of texts: the diff applied to the first gives the second.
TEST(UnifiedDiff, AppliedDiffGivesTheNewText) {
  // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string before;
    std::string after;
    const int lines = static_cast<int>(random() % 40);
    for (int i = 0; i < lines; ++i) {
      // Only six different lines exist, so the diff has many equal lines to choose between.
      const std::string line = std::to_string(random() % 6) + "\n";
      before += line;
      switch (random() % 5) {
        case 0:
          break;  // removed
        case 1:
          after += "new" + line;
          break;  // changed
        case 2:
          after += line + std::to_string(i) + "\n";
          break;  // added
        default:
          after += line;
      }
    }
    const std::string diff = UnifiedDiff("f", before, after);
    // Happens when no lines were drawn or each one was kept.
    if (before == after) {
      EXPECT_EQ(diff, "");
    } else {
      EXPECT_EQ(Apply(before, diff), after) << diff;
    }
  }
}

}  // namespace
}  // namespace qvfm_prune
