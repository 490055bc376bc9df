// What a hover on a feature name shows: the explain engine's answer for it
// (IsFeatureEnabled, GetFeatureStage, GetFeatureProperties and the steps
// that decided them) on the configured platform, and how many literals of
// the workspace's code name it.
#ifndef QVFM_TOOLS_LSP_HOVER_TEXT_H_
#define QVFM_TOOLS_LSP_HOVER_TEXT_H_

#include <string>

#include "lsp/workspace.h"

namespace qvfm_tool::lsp {

// Markdown. In a feature document the answer is the one that document
// gives as the runtime document; in code, the first configured runtime
// document's (or the built-in document's alone, without one).
std::string HoverText(const Workspace& workspace, const OpenDocument& document,
                      const std::string& name);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_HOVER_TEXT_H_
