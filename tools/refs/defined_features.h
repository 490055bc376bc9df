// The feature paths a document defines, with where each is first defined:
// the names `qvfm refs` checks the code against.
#ifndef QVFM_TOOLS_REFS_DEFINED_FEATURES_H_
#define QVFM_TOOLS_REFS_DEFINED_FEATURES_H_

#include <string>
#include <vector>

#include "cli/document_input.h"
#include "located/source_position.h"

namespace qvfm_tool::refs {

struct DefinedFeature {
  std::string path;
  located::Position at;  // line 0 when the position parser did not reach it
};

struct DefinedFeatures {
  std::string label;  // the runtime document's label, or "<built-in>"
  std::vector<DefinedFeature> features;  // document order
};

// The paths the library reads from `input` (every path, whatever the
// platform and build filters say). Throws ToolError (exit 2) when the
// library refuses the document.
DefinedFeatures RuntimeDefinedFeatures(const DocumentInput& input);

// The built-in document's paths, at lines of its decoded text (which
// `qvfm builtin` prints).
DefinedFeatures BuiltinDefinedFeatures();

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_DEFINED_FEATURES_H_
