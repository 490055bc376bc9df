#include "lsp/code_references.h"

#include <algorithm>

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

void AddLocations(const std::string& uri, const std::string& text,
                  const refs::ScanSettings& scanning, const std::string& name,
                  Json& locations) {
  const LineIndex index(text);
  for (const NameUse& use : NameUses(refs::ScanSource(text, scanning))) {
    if (use.name != name) continue;
    const std::size_t end =
        std::min(index.LineEnd(use.offset), use.offset + name.size() + 2);
    locations.push_back(
        {{"uri", uri}, {"range", index.Range(use.offset, end)}});
  }
}

}  // namespace

Json CodeReferences(const Workspace& workspace, const std::string& name) {
  Json locations = Json::array();
  if (!workspace.code) return locations;
  std::map<std::string, const OpenDocument*> openByPath;
  for (const auto& [uri, document] : workspace.open) {
    openByPath[document.path] = &document;
  }
  const refs::ScanSettings scanning = workspace.Scanning();
  for (const auto& [path, uses] : workspace.code->files) {
    const auto open = openByPath.find(path);
    if (open != openByPath.end()) {
      AddLocations(open->second->uri, open->second->text, scanning, name,
                   locations);
      continue;
    }
    if (!Names(uses, name)) continue;
    try {
      AddLocations(UriOfPath(path), ReadDocumentInput(path).text, scanning,
                   name, locations);
    } catch (const ToolError&) {
      // Gone or unreadable since the scan: no references.
    }
  }
  return locations;
}

}  // namespace qvfm_tool::lsp
