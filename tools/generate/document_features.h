// The feature names that `qvfm generate` writes: every path the library
// reads from the documents (whatever the platform and build filters say;
// properties and attributes are not features), each at its first
// definition.
#ifndef QVFM_TOOLS_GENERATE_DOCUMENT_FEATURES_H_
#define QVFM_TOOLS_GENERATE_DOCUMENT_FEATURES_H_

#include <vector>

#include "cli/document_input.h"
#include "generate/source_feature.h"

namespace qvfm_tool::generate {

// The features of `runtimes` and, with `builtin`, of the built-in document
// after them; a name defined by several documents comes from the first.
// Sorted by name (bytewise). Throws ToolError (exit 2) when the library
// refuses a document.
std::vector<SourceFeature> CollectFeatures(
    const std::vector<DocumentInput>& runtimes, bool builtin);

}  // namespace qvfm_tool::generate

#endif  // QVFM_TOOLS_GENERATE_DOCUMENT_FEATURES_H_
