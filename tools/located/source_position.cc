#include "located/source_position.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cli/utf8.h"

namespace qvfm_tool::located {

namespace {

// Each character of more than one byte, as SourcePositions keeps them.
std::vector<std::pair<std::size_t, std::size_t>> WideCharacters(
    std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> wide;
  std::size_t narrowing = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length < 2) {  // a stray byte: one unit, as its replacement shows
      ++i;
      continue;
    }
    narrowing += length - (length == 4 ? 2 : 1);
    i += length;
    wide.emplace_back(i, narrowing);
  }
  return wide;
}

}  // namespace

SourcePositions::SourcePositions(std::string_view text)
    : bom_(text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0),
      wide_(WideCharacters(text)) {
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

std::size_t SourcePositions::Narrowing(std::size_t offset) const {
  const auto after = std::upper_bound(
      wide_.begin(), wide_.end(), offset,
      [](std::size_t at, const auto& entry) { return at < entry.first; });
  return after == wide_.begin() ? 0 : std::prev(after)->second;
}

Position SourcePositions::At(std::size_t offset) const {
  const auto next =
      std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  const auto line = static_cast<std::size_t>(next - line_starts_.begin());
  std::size_t start = line_starts_[line - 1];
  if (line == 1 && offset >= bom_) start = bom_;
  const std::size_t bytes = offset - start;
  // The byte order mark is one wide character; the narrowing from `start`
  // leaves it out.
  const std::size_t narrowing = Narrowing(offset) - Narrowing(start);
  return {static_cast<unsigned long>(line),
          static_cast<unsigned long>(bytes + 1),
          static_cast<unsigned long>(bytes - narrowing + 1)};
}

}  // namespace qvfm_tool::located
