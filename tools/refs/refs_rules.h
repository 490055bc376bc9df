// The rules of `qvfm refs`, described as the lint's rules are (SARIF takes
// its rule descriptions from here).
#ifndef QVFM_TOOLS_REFS_REFS_RULES_H_
#define QVFM_TOOLS_REFS_REFS_RULES_H_

#include <vector>

#include "located/rule.h"

namespace qvfm_tool::refs {

const std::vector<located::Rule>& RefsRules();

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_REFS_RULES_H_
