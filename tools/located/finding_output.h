// Findings (of lint and refs) in compiler style or as JSON.
#ifndef QVFM_TOOLS_LOCATED_FINDING_OUTPUT_H_
#define QVFM_TOOLS_LOCATED_FINDING_OUTPUT_H_

#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/style.h"
#include "located/finding.h"

namespace qvfm_tool::located {

// "FILE:LINE:COLUMN: warning: MESSAGE [rule]" ("FILE: warning: ..." when
// the position is unknown), control characters escaped.
void PrintFinding(std::ostream& out, const Finding& finding,
                  const Style& style);

// {"file", "line", "column", "severity": "warning", "rule", "message"}, in
// this order.
nlohmann::ordered_json FindingJson(const Finding& finding);

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_FINDING_OUTPUT_H_
