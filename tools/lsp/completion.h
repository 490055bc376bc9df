// Completion items at a position: feature names inside the string literal
// of a query call in code (the calls the refs scanner knows, and the
// configured wrappers); element names, attribute names and attribute values
// in a feature document (from the schema).
#ifndef QVFM_TOOLS_LSP_COMPLETION_H_
#define QVFM_TOOLS_LSP_COMPLETION_H_

#include <cstddef>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"

namespace qvfm_tool::lsp {

// The CompletionItem[] for byte `offset` of `document` (empty when nothing
// fits there).
nlohmann::json Completions(const Workspace& workspace,
                           const OpenDocument& document, std::size_t offset);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_COMPLETION_H_
