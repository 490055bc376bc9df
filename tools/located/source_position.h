// Line and column of a byte offset, for compiler-style locations. Lines
// end at LF, CRLF and a CR alone, as editors count them.
#ifndef QVFM_TOOLS_LOCATED_SOURCE_POSITION_H_
#define QVFM_TOOLS_LOCATED_SOURCE_POSITION_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace qvfm_tool::located {

struct Position {
  unsigned long line = 0;
  unsigned long column = 0;
};

class SourcePositions {
 public:
  explicit SourcePositions(std::string_view text);
  // 1-based line and byte column of `offset`.
  Position At(std::size_t offset) const;

 private:
  std::vector<std::size_t> line_starts_;
};

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_SOURCE_POSITION_H_
