/*
 * Finds the candidate with the smallest edit distance to a text and offers it as a hint if it is
 * close enough.
 */
#include "located/nearest_name.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace qvfm_tool::located {

namespace {

// std::tolower is undefined for negative values, hence the cast for bytes above 0x7F.
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance, comparing characters without case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the table is enough: row[j] is the distance from the first i characters of `a` to
  // the first j of `b`, and `diagonal` keeps the previous row's value at j - 1 before it is
  // overwritten.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t substitute =
          diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string NearestName(std::string_view text,
                        const std::vector<std::string_view>& candidates) {
  std::string_view best;
  std::size_t bestDistance = std::string_view::npos;
  for (const std::string_view candidate : candidates) {
    const std::size_t distance = EditDistance(text, candidate);
    // On a tie the earlier candidate wins.
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  // A third of the name, at least two edits: "Featrue", "enable", "nmae".
  const std::size_t allowed = std::max<std::size_t>(2, best.size() / 3);
  // An exact match gives no hint, but one that differs only in case does, at distance 0.
  if (best.empty() || bestDistance > allowed || best == text) return {};
  return std::string(best);
}

std::string DidYouMean(std::string_view text,
                       const std::vector<std::string_view>& candidates) {
  const std::string nearest = NearestName(text, candidates);
  return nearest.empty() ? std::string()
                         : "; did you mean \"" + nearest + "\"?";
}

}  // namespace qvfm_tool::located
