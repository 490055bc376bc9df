// Where the workspace's C++ code names a feature: the name literals the refs
// scanner finds in the sources under the root (the editor's text for the
// open ones), the configured excludes left out.
#ifndef QVFM_TOOLS_LSP_CODE_REFERENCES_H_
#define QVFM_TOOLS_LSP_CODE_REFERENCES_H_

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"

namespace qvfm_tool::lsp {

// Location[] of the literals that name `name`; empty without a root.
// The scan runs while the request waits (no background scan yet).
nlohmann::json CodeReferences(const Workspace& workspace,
                              const std::string& name);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_CODE_REFERENCES_H_
