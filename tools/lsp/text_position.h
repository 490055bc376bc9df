// Positions in an editor's text: the protocol counts lines from 0 and
// characters in UTF-16 code units; the engines count bytes.
#ifndef QVFM_TOOLS_LSP_TEXT_POSITION_H_
#define QVFM_TOOLS_LSP_TEXT_POSITION_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qvfm_tool::lsp {

struct LspPosition {
  std::size_t line = 0;
  std::size_t character = 0;  // UTF-16 code units
};

class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // The byte offset of a 1-based line and byte column (the engines' form),
  // clamped to the text.
  std::size_t OffsetOfColumn(unsigned long line, unsigned long column) const;
  // The byte offset of a protocol position, clamped to its line.
  std::size_t OffsetOf(LspPosition position) const;
  LspPosition PositionOf(std::size_t offset) const;
  // {"start": …, "end": …} of the bytes [begin, end).
  nlohmann::json Range(std::size_t begin, std::size_t end) const;
  std::size_t LineEnd(std::size_t offset) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;  // of each line
};

// `position` from a request's {"line", "character"}; throws RpcError.
LspPosition ParsePosition(const nlohmann::json& position);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_TEXT_POSITION_H_
