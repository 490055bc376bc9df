// Which feature name stands at a position: a feature's definition in a
// document, or a name literal in C++ code (as the refs scanner finds them).
#ifndef QVFM_TOOLS_LSP_FEATURE_AT_H_
#define QVFM_TOOLS_LSP_FEATURE_AT_H_

#include <cstddef>
#include <optional>
#include <string>

#include "lsp/workspace.h"

namespace qvfm_tool::lsp {

struct NameAt {
  std::string name;  // the feature path
  std::size_t begin = 0;
  std::size_t end = 0;  // byte range to highlight
};

// The feature under byte `offset` of `document`, if any.
std::optional<NameAt> FeatureAt(const Workspace& workspace,
                                const OpenDocument& document,
                                std::size_t offset);

// Where `name` is defined: the first runtime document that defines it.
struct Definition {
  std::string path;
  unsigned long line = 0;  // 1-based
  unsigned long column = 0;
};
std::optional<Definition> DefinitionOf(const Workspace& workspace,
                                       const std::string& name);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_FEATURE_AT_H_
