// The lint's rules: a name for each silent trap of the feature document
// format, with the explanation `qvfm lint --explain RULE` prints.
#ifndef QVFM_TOOLS_LINT_LINT_RULES_H_
#define QVFM_TOOLS_LINT_LINT_RULES_H_

#include <string_view>
#include <vector>

#include "located/rule.h"

namespace qvfm_tool::lint {

// Every rule, in the order docs/lint.md lists them.
const std::vector<located::Rule>& LintRules();

// The rule named `name`, or null.
const located::Rule* FindRule(std::string_view name);

}  // namespace qvfm_tool::lint

#endif  // QVFM_TOOLS_LINT_LINT_RULES_H_
