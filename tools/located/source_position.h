// Line and column of a byte offset, for compiler-style locations. Lines
// end at LF, CRLF and a CR alone, as editors count them; a UTF-8 byte order
// mark at the start is no part of line 1, as editors do not show it.
#ifndef QVFM_TOOLS_LOCATED_SOURCE_POSITION_H_
#define QVFM_TOOLS_LOCATED_SOURCE_POSITION_H_

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace qvfm_tool::located {

struct Position {
  unsigned long line = 0;
  unsigned long column = 0;  // 1-based, in bytes
  // 1-based, in UTF-16 code units (SARIF's unit): a character above U+FFFF
  // counts two, a byte that is not part of UTF-8 one.
  unsigned long utf16Column = 0;
};

class SourcePositions {
 public:
  explicit SourcePositions(std::string_view text);
  Position At(std::size_t offset) const;

 private:
  // Bytes minus UTF-16 units of the text before `offset`.
  std::size_t Narrowing(std::size_t offset) const;

  std::vector<std::size_t> line_starts_;
  std::size_t bom_ = 0;  // bytes of the byte order mark, 0 or 3
  // For each character of more than one byte: the offset after it and the
  // narrowing up to there, in order; empty for ASCII text.
  std::vector<std::pair<std::size_t, std::size_t>> wide_;
};

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_SOURCE_POSITION_H_
