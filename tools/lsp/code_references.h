// Where the workspace's C++ code names a feature: the name literals the refs
// scanner finds in the sources under the root (the editor's text for the
// open ones), the configured excludes left out.
#ifndef QVFM_TOOLS_LSP_CODE_REFERENCES_H_
#define QVFM_TOOLS_LSP_CODE_REFERENCES_H_

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"
#include "refs/tree_scan.h"

namespace qvfm_tool::lsp {

// One source's scan and the text it was scanned from: the editor's when it
// is open.
struct ScannedSource {
  refs::ScannedFile scanned;
  std::string text;
  std::string uri;
};

// Calls `visit` for each source under the root (none without a root or
// when the root cannot be walked), in the refs command's order; an
// unreadable file comes with no references. `visit` may move from it.
void VisitSources(const Workspace& workspace,
                  const std::function<void(ScannedSource&)>& visit);

// Location[] of the literals that name `name`; empty without a root.
// The scan runs while the request waits (no background scan yet).
nlohmann::json CodeReferences(const Workspace& workspace,
                              const std::string& name);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_CODE_REFERENCES_H_
