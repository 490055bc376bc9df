// The server's view of the workspace: its root, its settings, and the texts
// the editor has open (which win over the files on disk).
#ifndef QVFM_TOOLS_LSP_WORKSPACE_H_
#define QVFM_TOOLS_LSP_WORKSPACE_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/document_input.h"
#include "refs/defined_features.h"
#include "refs/reference_scanner.h"
#include "refs/workspace_settings.h"

namespace qvfm_tool::lsp {

enum class DocumentKind { kFeatures, kSource, kOther };

struct OpenDocument {
  std::string uri;   // as the editor names it
  std::string path;  // its file path
  std::string text;
};

// A feature document: an .xml file whose root element is "Features".
// C++ sources: the extensions `qvfm refs` reads.
DocumentKind KindOf(const std::string& path, const std::string& text);

class Workspace {
 public:
  std::string root;  // empty without a workspace folder
  refs::WorkspaceSettings settings;
  std::map<std::string, OpenDocument> open;  // by URI

  const OpenDocument* Find(const std::string& uri) const;
  // Throws RpcError (kInvalidParams) for a document that is not open.
  const OpenDocument& Get(const std::string& uri) const;

  // The text of `path`: the editor's when open, the disk's otherwise.
  // Throws ToolError when it cannot be read.
  DocumentInput Read(const std::string& path) const;

  std::string Platform() const;
  // The configured wrappers, for the refs scanner.
  refs::ScanSettings Scanning() const;

  // The configured runtime documents, resolved against the root.
  std::vector<std::string> RuntimePaths() const;

  // What the runtime documents define, the ones that can be read and
  // parsed; then the built-in document's features (label "<built-in>").
  std::vector<refs::DefinedFeatures> RuntimeFeatures() const;
  const refs::DefinedFeatures& BuiltinFeatures() const;

 private:
  mutable std::optional<refs::DefinedFeatures> builtin_;
};

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_WORKSPACE_H_
