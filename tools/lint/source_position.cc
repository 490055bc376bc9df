/*
 * Turns byte offsets into 1-based lines and columns, from line starts recorded once.
 */
#include "lint/source_position.h"

#include <algorithm>

namespace qvfm_tool::lint {

SourcePositions::SourcePositions(std::string_view text) {
  line_starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') line_starts_.push_back(i + 1);
  }
}

Position SourcePositions::At(std::size_t offset) const {
  const auto next =
      std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  const auto line = static_cast<std::size_t>(next - line_starts_.begin());
  return {static_cast<unsigned long>(line),
          static_cast<unsigned long>(offset - line_starts_[line - 1] + 1)};
}

}  // namespace qvfm_tool::lint
