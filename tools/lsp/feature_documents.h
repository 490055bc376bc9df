// The workspace's feature documents, as a rename edits them: the runtime
// documents the settings name, the feature documents open in the editor,
// and every *.xml file under the root whose root element is "Features".
#ifndef QVFM_TOOLS_LSP_FEATURE_DOCUMENTS_H_
#define QVFM_TOOLS_LSP_FEATURE_DOCUMENTS_H_

#include <string>
#include <vector>

#include "lsp/workspace.h"

namespace qvfm_tool::lsp {

struct FeatureDocument {
  std::string uri;  // the editor's when open
  std::string path;
  std::string text;  // the editor's when open, the disk's otherwise
};

// Each document once, in a stable order: the configured ones first. The
// walk of the root leaves out the configured excludes; files that cannot
// be read are left out too (a configured one's diagnostics say why).
std::vector<FeatureDocument> FeatureDocuments(const Workspace& workspace);

// The URI to name `path` by: the editor's when the document is open.
std::string UriOf(const Workspace& workspace, const std::string& path);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_FEATURE_DOCUMENTS_H_
