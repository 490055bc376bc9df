#include "lsp/code_references.h"

#include <algorithm>
#include <set>

#include "cli/tool_error.h"
#include "lsp/file_uri.h"
#include "lsp/text_position.h"

namespace qvfm_tool::lsp {

namespace {

using Json = nlohmann::json;

bool Names(const std::vector<NameUse>& uses, const std::string& name) {
  return std::any_of(uses.begin(), uses.end(),
                     [&](const NameUse& use) { return use.name == name; });
}

void AddLocations(const ScannedSource& source, const std::string& name,
                  Json& locations) {
  const LineIndex index(source.text);
  for (const NameUse& use : NameUses(source.scanned.scan)) {
    if (use.name != name) continue;
    const std::size_t end =
        std::min(index.LineEnd(use.offset), use.offset + name.size() + 2);
    locations.push_back(
        {{"uri", source.uri}, {"range", index.Range(use.offset, end)}});
  }
}

}  // namespace

ScannedSource SourceNow(const Workspace& workspace, const std::string& path) {
  for (const auto& [uri, document] : workspace.open) {
    if (document.path == path) {
      return {refs::ScanText(path, document.text, workspace.Scanning()),
              document.text, uri};
    }
  }
  ScannedSource source;
  source.uri = UriOfPath(path);
  source.scanned.label = path;
  try {
    source.text = ReadDocumentInput(path).text;
  } catch (const ToolError&) {
    return source;  // gone or unreadable since the scan: no references
  }
  source.scanned = refs::ScanText(path, source.text, workspace.Scanning());
  return source;
}

Json CodeReferences(const Workspace& workspace, const std::string& name) {
  Json locations = Json::array();
  if (!workspace.code) return locations;
  const std::set<std::string> openPaths = workspace.OpenPaths();
  for (const auto& [path, file] : workspace.code->files) {
    if (openPaths.count(path) != 0 || Names(file->uses, name)) {
      AddLocations(SourceNow(workspace, path), name, locations);
    }
  }
  return locations;
}

}  // namespace qvfm_tool::lsp
