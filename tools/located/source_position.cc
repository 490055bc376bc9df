#include "located/source_position.h"

#include <algorithm>
#include <cstring>

namespace qvfm_tool::located {

SourcePositions::SourcePositions(std::string_view text) {
  line_starts_.push_back(0);
  const char* data = text.data();
  const std::size_t size = text.size();
  if (size == 0) return;
  if (std::memchr(data, '\r', size) == nullptr) {
    for (const void* hit = std::memchr(data, '\n', size); hit != nullptr;) {
      const auto next =
          static_cast<std::size_t>(static_cast<const char*>(hit) - data) + 1;
      line_starts_.push_back(next);
      hit = next < size ? std::memchr(data + next, '\n', size - next) : nullptr;
    }
    return;
  }
  // Lines end as editors end them: at LF, at CRLF, and at a CR alone.
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == '\n' ||
        (text[i] == '\r' && (i + 1 == size || text[i + 1] != '\n'))) {
      line_starts_.push_back(i + 1);
    }
  }
}

Position SourcePositions::At(std::size_t offset) const {
  const auto next =
      std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  const auto line = static_cast<std::size_t>(next - line_starts_.begin());
  return {static_cast<unsigned long>(line),
          static_cast<unsigned long>(offset - line_starts_[line - 1] + 1)};
}

}  // namespace qvfm_tool::located
