// The lint's rules: a name for each silent trap of the feature document
// format, with the explanation `qvfm lint --explain RULE` prints.
#ifndef QVFM_TOOLS_LINT_LINT_RULES_H_
#define QVFM_TOOLS_LINT_LINT_RULES_H_

#include <string_view>
#include <vector>

namespace qvfm_tool::lint {

struct LintRule {
  std::string_view name;
  std::string_view summary;      // one line
  std::string_view explanation;  // a short paragraph with the fix
};

// Every rule, in the order docs/lint.md lists them.
const std::vector<LintRule>& LintRules();

// The rule named `name`, or null.
const LintRule* FindRule(std::string_view name);

}  // namespace qvfm_tool::lint

#endif  // QVFM_TOOLS_LINT_LINT_RULES_H_
