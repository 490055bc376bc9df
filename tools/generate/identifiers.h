// The identifiers of one generated file, checked for collisions: two
// feature names that the identifier rule maps to one identifier are an
// error that names both, never a silent suffix.
#ifndef QVFM_TOOLS_GENERATE_IDENTIFIERS_H_
#define QVFM_TOOLS_GENERATE_IDENTIFIERS_H_

#include <string>
#include <string_view>
#include <vector>

#include "generate/output_format.h"

namespace qvfm_tool::generate {

// The C++ name constant beside a handle: kFoo -> kFooName.
std::string NameConstant(std::string_view handle);

// The identifier of each name in `names` (same order) for `format`: the
// C++ handle, the C macro, the Python constant. Throws ToolError (exit 2)
// when two names share an identifier, counting the C++ name constants too
// (so "Foo" and "FooName" collide on kFooName).
std::vector<std::string> AssignIdentifiers(
    const std::vector<std::string>& names, OutputFormat format,
    std::string_view prefix);

// Throws ToolError (exit 2) unless `prefix` is a letter followed by ASCII
// letters, digits and "_", holds no "__" and is no keyword of the format's
// language (it is the whole identifier of a name without letters or
// digits). With such a prefix no identifier is a keyword or reserved.
void CheckPrefix(std::string_view prefix, OutputFormat format);

// Throws ToolError (exit 2) unless `nameSpace` is empty (the global
// namespace) or C++ identifiers joined by "::", none a keyword or reserved
// (no "__", no leading "_").
void CheckNamespace(std::string_view nameSpace);

}  // namespace qvfm_tool::generate

#endif  // QVFM_TOOLS_GENERATE_IDENTIFIERS_H_
