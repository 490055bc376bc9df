// Where the workspace's C++ code names a feature: the name literals the refs
// scanner finds in the sources under the root (the editor's text for the
// open ones), the configured excludes left out, as the background scan's
// index (workspace.code) holds them.
#ifndef QVFM_TOOLS_LSP_CODE_REFERENCES_H_
#define QVFM_TOOLS_LSP_CODE_REFERENCES_H_

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"
#include "refs/tree_scan.h"

namespace qvfm_tool::lsp {

// One source's scan and the text it was scanned from.
struct ScannedSource {
  refs::ScannedFile scanned;
  std::string text;
  std::string uri;
};

// Source `path` as it is now: the editor's text when it is open, else the
// disk's (without references when it cannot be read any more), scanned
// with the workspace's settings.
ScannedSource SourceNow(const Workspace& workspace, const std::string& path);

// Location[] of the literals that name `name`, among the sources of the
// last finished scan (workspace.code; empty before one). The files that
// name it are read again, the open ones from the editor's text, so that the
// ranges are those of the text as it is now.
nlohmann::json CodeReferences(const Workspace& workspace,
                              const std::string& name);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_CODE_REFERENCES_H_
