// Findings recorded once so that an old code base can adopt `qvfm refs` in
// CI at once: each is keyed on rule, file and feature name, not on the
// line, so unrelated edits keep the baseline valid.
#ifndef QVFM_TOOLS_REFS_BASELINE_H_
#define QVFM_TOOLS_REFS_BASELINE_H_

#include <cstddef>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "refs/reference_check.h"

namespace qvfm_tool::refs {

using BaselineKey = std::tuple<std::string, std::string, std::string>;

// Throws ToolError (exit 2) naming the file when it cannot be read or is
// not a baseline.
std::set<BaselineKey> ReadBaseline(const std::string& path);

// Writes one entry per key (findings of one rule, file and name share
// one) and returns how many. Throws ToolError (exit 2) naming the file when
// it cannot be written.
std::size_t WriteBaseline(const std::string& path,
                          const std::vector<RefsFinding>& findings);

// The findings that the baseline does not hold.
std::vector<RefsFinding> WithoutBaseline(std::vector<RefsFinding> findings,
                                         const std::set<BaselineKey>& baseline);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_BASELINE_H_
