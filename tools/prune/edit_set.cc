#include "prune/edit_set.h"

#include <utility>

namespace qvfm_prune {

bool EditSet::Replace(std::size_t begin, std::size_t end, std::string text) {
  if (begin > end || end > original_.size()) return false;
  // The first edit that ends after `begin`: it must lie wholly inside or
  // wholly after the range.
  auto first = edits_.lower_bound(begin);
  if (first != edits_.begin()) {
    auto before = std::prev(first);
    if (before->second.end > begin) return false;  // reaches into it
  }
  auto last = first;
  while (last != edits_.end() && last->first < end) {
    if (last->second.end > end) return false;
    ++last;
  }
  edits_.erase(first, last);
  edits_[begin] = Edit{end, std::move(text)};
  return true;
}

std::string EditSet::Render(std::size_t begin, std::size_t end) const {
  std::string out;
  std::size_t at = begin;
  for (auto it = edits_.lower_bound(begin);
       it != edits_.end() && it->first < end; ++it) {
    if (it->second.end > end) break;  // straddles: left as the original
    out.append(original_, at, it->first - at);
    out += it->second.text;
    at = it->second.end;
  }
  out.append(original_, at, end - at);
  return out;
}

bool EditSet::Untouched(std::size_t begin, std::size_t end) const {
  auto it = edits_.upper_bound(begin);
  if (it != edits_.begin()) {
    auto before = std::prev(it);
    if (before->second.end > begin || before->first == begin) return false;
  }
  return it == edits_.end() || it->first >= end;
}

}  // namespace qvfm_prune
