/*
 * Converts between byte offsets in a text and the line and column forms of the engines and of the
 * protocol. A LineIndex records the line starts once; the conversions look a line up there and,
 * for protocol positions, walk its UTF-8 bytes counting UTF-16 units. Offsets and columns past the
 * end are clamped, whereas ParsePosition refuses a malformed position by throwing.
 */
#include "lsp/text_position.h"

#include <algorithm>

#include "lsp/json_rpc.h"

namespace qvfm_tool::lsp {

namespace {

// The length of the UTF-8 sequence led by `c` (1 for a stray byte).
std::size_t SequenceLength(unsigned char c) {
  // Bytes from 0xF8 up fail this test and get 1 from the next. The result is never 0, so the walks
  // below always advance.
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

// Keeps only a view: the text must outlive the index. The initial 0 gives even an empty text one
// line; "a\n" gives starts 0 and 2.
LineIndex::LineIndex(std::string_view text) : text_(text), starts_{0} {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts_.push_back(i + 1);
  }
}

std::size_t LineIndex::LineEnd(std::size_t offset) const {
  const std::size_t end = text_.find('\n', std::min(offset, text_.size()));
  return end == std::string_view::npos ? text_.size() : end;
}

std::size_t LineIndex::OffsetOfColumn(unsigned long line,
                                      unsigned long column) const {
  if (line == 0) return 0;
  if (line > starts_.size()) return text_.size();
  const std::size_t start = starts_[line - 1];
  const std::size_t offset = start + (column == 0 ? 0 : column - 1);
  return std::min(offset, LineEnd(start));
}

std::size_t LineIndex::OffsetOf(LspPosition position) const {
  if (position.line >= starts_.size()) return text_.size();
  std::size_t offset = starts_[position.line];
  const std::size_t end = LineEnd(offset);
  std::size_t units = 0;
  while (offset < end && units < position.character) {
    const std::size_t length = SequenceLength(text_[offset]);
    // Four UTF-8 bytes make a surrogate pair, hence two units. A position between its halves lands
    // after the whole character.
    units += length == 4 ? 2 : 1;
    offset = std::min(offset + length, end);
  }
  return offset;
}

LspPosition LineIndex::PositionOf(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const std::size_t line =
      static_cast<std::size_t>(after - starts_.begin()) - 1;
  std::size_t units = 0;
  for (std::size_t i = starts_[line]; i < offset;) {
    const std::size_t length = SequenceLength(text_[i]);
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return {line, units};
}

nlohmann::json LineIndex::Range(std::size_t begin, std::size_t end) const {
  const LspPosition from = PositionOf(begin);
  const LspPosition to = PositionOf(std::max(begin, end));
  return {{"start", {{"line", from.line}, {"character", from.character}}},
          {"end", {{"line", to.line}, {"character", to.character}}}};
}

LspPosition ParsePosition(const nlohmann::json& position) {
  if (!position.is_object() || !position.contains("line") ||
      !position.contains("character") ||
      !position["line"].is_number_unsigned() ||
      !position["character"].is_number_unsigned()) {
    throw RpcError{kInvalidParams, "a position needs line and character"};
  }
  return {position["line"].get<std::size_t>(),
          position["character"].get<std::size_t>()};
}

}  // namespace qvfm_tool::lsp
