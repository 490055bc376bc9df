// The traps in how names and values are spelt: white space at either end
// of a name, which is part of it, and entity references that the library
// leaves as literal text (its reader expands no DOCTYPE entities).
#ifndef QVFM_TOOLS_LINT_NAME_CHECKS_H_
#define QVFM_TOOLS_LINT_NAME_CHECKS_H_

#include <string>
#include <string_view>

#include "located/finding_sink.h"
#include "located/located_walk.h"

namespace qvfm_tool::lint {

// name-whitespace and entity-reference findings for every feature and
// property the walk reads.
void CheckNames(const located::LocatedDocument& document, std::string_view text,
                located::FindingSink& sink);

// Why `name` is no name to give a feature, in the words of the rule that
// would report it (nameless-feature, slash-in-name, name-whitespace), or ""
// for a name none of them reports.
std::string FeatureNameProblem(std::string_view name);

}  // namespace qvfm_tool::lint

#endif  // QVFM_TOOLS_LINT_NAME_CHECKS_H_
