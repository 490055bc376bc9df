/*
 * Collects the feature documents of a workspace from three sources: configured paths, open
 * documents and a walk of the root. All paths go into one list first, then each is read and its
 * kind checked by content.
 */
#include "lsp/feature_documents.h"

#include <filesystem>
#include <set>

#include "cli/tool_error.h"
#include "lsp/file_uri.h"
#include "refs/source_tree.h"

namespace qvfm_tool::lsp {

namespace {

// The name must be longer than the suffix, so a file called just ".xml" is not taken.
bool IsXmlName(std::string_view name) {
  return name.size() > 4 && name.substr(name.size() - 4) == ".xml";
}

// Purely lexical: "a/./b.xml" and "a/b.xml" compare equal, but links are not resolved.
std::string Normal(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

}  // namespace

std::string UriOf(const Workspace& workspace, const std::string& path) {
  for (const auto& [uri, document] : workspace.open) {
    if (Normal(document.path) == Normal(path)) return uri;
  }
  return UriOfPath(path);
}

std::vector<FeatureDocument> FeatureDocuments(const Workspace& workspace) {
  std::vector<std::string> paths = workspace.RuntimePaths();
  for (const auto& [uri, document] : workspace.open) {
    if (KindOf(document.path, document.text) == DocumentKind::kFeatures) {
      paths.push_back(document.path);
    }
  }
  if (!workspace.root.empty()) {
    try {
      for (const refs::SourceFile& file : refs::CollectSources(
               {workspace.root}, workspace.settings.excludes, IsXmlName)) {
        paths.push_back(file.path);
      }
    } catch (const ToolError&) {
      // An unreadable root: the configured and open documents remain.
    }
  }
  std::vector<FeatureDocument> documents;
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    // Marked as seen before reading, so another spelling of a path that failed is not tried again;
    // the first spelling is the one kept.
    if (!seen.insert(Normal(path)).second) continue;
    try {
      DocumentInput input = workspace.Read(path);
      if (KindOf(path, input.text) != DocumentKind::kFeatures) continue;
      documents.push_back(
          {UriOf(workspace, path), path, std::move(input.text)});
    } catch (const ToolError&) {
      continue;
    }
  }
  return documents;
}

}  // namespace qvfm_tool::lsp
