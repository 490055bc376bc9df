// Renaming a feature everywhere the workspace names it: the "name" of each
// element that defines it in the feature documents, and each literal that
// names it in the C++ sources (as the refs scanner finds them). Renaming a
// feature renames the paths of the features nested in it too ("A" to "Z"
// makes "A/B" "Z/B"), so the literals that name those change with it.
#ifndef QVFM_TOOLS_LSP_RENAME_H_
#define QVFM_TOOLS_LSP_RENAME_H_

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"

namespace qvfm_tool::lsp {

// The WorkspaceEdit renaming feature `path`. `newName` is the new last
// name ("C" renames "A/B" to "A/C"), or the new path below the same parent
// ("A/C"): a rename does not move a feature. Throws RpcError
// (kRequestFailed), saying why, when the new name is no feature name (the
// lint's rules) or needs escaping, when the new path or one of the renamed
// paths below it is defined already, when the built-in document defines a
// renamed path, when no feature document defines `path`, and when a use
// cannot be rewritten exactly: a name written as concatenated literals,
// with escapes or a prefix, a constant holding the name, or a name built
// at run time whose spelling holds the renamed name.
nlohmann::json RenameEdit(const Workspace& workspace, const std::string& path,
                          const std::string& newName);

// What prepareRename answers at byte `offset` of `document`: the range of
// the name there and the text to offer ({"range", "placeholder"}), or null
// when no feature name stands there.
nlohmann::json RenameTarget(const Workspace& workspace,
                            const OpenDocument& document, std::size_t offset);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_RENAME_H_
