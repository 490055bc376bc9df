// The diagnostics of one open document, from the engines `qvfm lint` and
// `qvfm refs` run: every lint rule for a feature document, undefined-feature
// for a C++ source.
#ifndef QVFM_TOOLS_LSP_DIAGNOSTICS_H_
#define QVFM_TOOLS_LSP_DIAGNOSTICS_H_

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"

namespace qvfm_tool::lsp {

// An undefined name in code, with the name the nearest-name search offers.
struct UndefinedName {
  std::size_t begin = 0;  // byte range of the literal, quotes included
  std::size_t end = 0;
  std::string name;
  std::string suggestion;  // empty when no defined name is near
  std::string message;
};

// The Diagnostic[] to publish for `document`.
nlohmann::json DocumentDiagnostics(const Workspace& workspace,
                                   const OpenDocument& document);

// The undefined-feature findings of a C++ source, with their ranges.
std::vector<UndefinedName> UndefinedNames(const Workspace& workspace,
                                          const OpenDocument& document);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_DIAGNOSTICS_H_
