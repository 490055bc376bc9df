// The constants of `qvfm generate` headers, so that `qvfm refs` counts a
// feature used only through one: a handle (features::kX.IsEnabled()) is a
// reference where it is used, like a qv::Feature construction; a name
// constant (kXName, or the C macro QVFM_FEATURE_X) is a string constant that
// arguments resolve to when the scanned tree defines none of that name.
#ifndef QVFM_TOOLS_REFS_GENERATED_CONSTANTS_H_
#define QVFM_TOOLS_REFS_GENERATED_CONSTANTS_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "refs/constant_scopes.h"
#include "refs/defined_features.h"

namespace qvfm_tool::refs {

struct GeneratedConstants {
  // Identifier -> feature name; a name constant's as the one value of a
  // string constant, as the tree's constants are resolved.
  std::map<std::string, std::string, std::less<>> handles;
  std::map<std::string, ConstantValues, std::less<>> names;
};

// The identifiers generate gives the documents' features with its default
// prefixes (kX, kXName, QVFM_FEATURE_X), through the same identifier rule;
// an identifier that two names share stands for neither.
GeneratedConstants ConstantsByRule(const std::vector<DefinedFeatures>& runtime,
                                   const DefinedFeatures& builtin);

// The constants a generated C++ or C header `text` declares, whatever its
// prefix and namespace: `::qv::Feature kX{"…"};`, `::std::string_view
// kXName{"…"};` and `#define X "…"`.
GeneratedConstants HeaderConstants(std::string_view text);

// HeaderConstants of the file at `path`. Throws ToolError (exit 2) when the
// file cannot be read or declares none.
GeneratedConstants ReadGeneratedHeader(const std::string& path);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_GENERATED_CONSTANTS_H_
