/*
 * Scans the workspace's sources one by one and lists where a feature name stands as a literal.
 * VisitSources() collects the files and hands each scan to a callback, and CodeReferences() is one
 * such callback, which turns matches into JSON locations.
 */
#include "lsp/code_references.h"

#include "cli/tool_error.h"
#include "lsp/file_uri.h"
#include "lsp/text_position.h"
#include "refs/source_tree.h"
#include "refs/tree_scan.h"

namespace qvfm_tool::lsp {

namespace {

using Json = nlohmann::json;

ScannedSource ScanOne(const Workspace& workspace,
                      const refs::SourceFile& file) {
  // Text open in the editor takes precedence over the file on disk, so that offsets match what the
  // user sees, unsaved edits included.
  for (const auto& [uri, document] : workspace.open) {
    if (document.path == file.path) {
      return {refs::ScanText(file.path, document.text, workspace.Scanning()),
              document.text, uri};
    }
  }
  ScannedSource source;
  try {
    source.text = ReadDocumentInput(file.path).text;
  } catch (const ToolError&) {
    return source;  // unreadable: no references
  }
  source.scanned = refs::ScanText(file.path, source.text, workspace.Scanning());
  source.uri = UriOfPath(file.path);
  return source;
}

}  // namespace

// Each source lives only for its own call, so a visitor must copy or move out what it keeps. An
// unreadable file is still visited, with empty text and URI.
void VisitSources(const Workspace& workspace,
                  const std::function<void(ScannedSource&)>& visit) {
  if (workspace.root.empty()) return;
  std::vector<refs::SourceFile> files;
  try {
    files = refs::CollectSources({workspace.root}, workspace.settings.excludes);
  } catch (const ToolError&) {
    return;
  }
  for (const refs::SourceFile& file : files) {
    ScannedSource source = ScanOne(workspace, file);
    visit(source);
  }
}

Json CodeReferences(const Workspace& workspace, const std::string& name) {
  Json locations = Json::array();
  VisitSources(workspace, [&](const ScannedSource& source) {
    const LineIndex index(source.text);
    for (const refs::SourceReference& reference :
         source.scanned.scan.references) {
      if (reference.kind != refs::ReferenceKind::kFeature ||
          reference.argument != refs::ArgumentKind::kLiteral ||
          reference.value != name) {
        continue;
      }
      // The range covers both quotes: "ab" at offset 10 ends at 10 + 2 + 2 = 14, but never beyond
      // its line.
      const std::size_t end = std::min(index.LineEnd(reference.offset),
                                       reference.offset + name.size() + 2);
      locations.push_back(
          {{"uri", source.uri}, {"range", index.Range(reference.offset, end)}});
    }
  });
  return locations;
}

}  // namespace qvfm_tool::lsp
