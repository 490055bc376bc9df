#include "refs/name_hints.h"

#include <algorithm>

#include "located/nearest_name.h"

namespace qvfm_tool::refs {

namespace {

// Under half a second of edit-distance work in a release build: some
// thousands of names against some thousands of defined ones.
constexpr std::size_t kBudget = std::size_t{1} << 26;
// Longer names get no hint: no typo search is cheap for them.
constexpr std::size_t kMostHintedLength = 512;

// Whether a defined name of `length` can be near enough to a name of
// `given` bytes: the edit distance is at least the difference in length,
// and a hint allows a third of the defined name, at least two edits.
bool LengthMayMatch(std::size_t length, std::size_t given) {
  const std::size_t allowed = std::max<std::size_t>(2, length / 3);
  const std::size_t difference =
      length > given ? length - given : given - length;
  return difference <= allowed;
}

}  // namespace

NameHints::NameHints(std::vector<std::string_view> names)
    : names_(std::move(names)), budget_(kBudget) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::size_t length = names_[i].size();
    if (length >= by_length_.size()) by_length_.resize(length + 1);
    by_length_[length].push_back(i);
  }
}

const std::string& NameHints::For(const std::string& name) {
  const auto [it, fresh] = cache_.try_emplace(name);
  if (!fresh || name.size() > kMostHintedLength) return it->second;
  std::vector<std::size_t> indexes;
  std::size_t cost = 0;
  for (std::size_t length = 0; length < by_length_.size(); ++length) {
    if (by_length_[length].empty() || !LengthMayMatch(length, name.size())) {
      continue;
    }
    indexes.insert(indexes.end(), by_length_[length].begin(),
                   by_length_[length].end());
    cost += by_length_[length].size() * (length + 1) * (name.size() + 1);
  }
  if (cost > budget_) {
    budget_ = 0;
    exhausted_ = true;
    return it->second;
  }
  budget_ -= cost;
  std::sort(indexes.begin(), indexes.end());
  std::vector<std::string_view> candidates;
  candidates.reserve(indexes.size());
  for (const std::size_t index : indexes) candidates.push_back(names_[index]);
  it->second = located::DidYouMean(name, candidates);
  return it->second;
}

}  // namespace qvfm_tool::refs
