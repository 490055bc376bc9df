// Collects findings for one document, turning byte offsets into positions.
#ifndef QVFM_TOOLS_LOCATED_FINDING_SINK_H_
#define QVFM_TOOLS_LOCATED_FINDING_SINK_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "located/finding.h"
#include "located/source_position.h"

namespace qvfm_tool::located {

class FindingSink {
 public:
  FindingSink(std::string file, std::string_view text)
      : file_(std::move(file)), positions_(text) {}

  // A finding at `offset`, or without a position when there is none.
  void Add(std::optional<std::size_t> offset, std::string_view rule,
           std::string message) {
    Finding finding{file_, 0, 0, std::string(rule), std::move(message)};
    if (offset) {
      const Position at = positions_.At(*offset);
      finding.line = at.line;
      finding.column = at.column;
      finding.utf16Column = at.utf16Column;
    }
    findings_.push_back(std::move(finding));
  }

  Position At(std::size_t offset) const { return positions_.At(offset); }
  std::vector<Finding>& findings() { return findings_; }

 private:
  std::string file_;
  SourcePositions positions_;
  std::vector<Finding> findings_;
};

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_FINDING_SINK_H_
