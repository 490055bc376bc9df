// What the code is checked against, as `qvfm refs` takes it: the runtime
// documents, the platform, the host's wrapper functions and the excluded
// paths. `.qvfm.json` at the workspace root holds them for both the refs
// command and the language server; the command line, and the editor
// (initializationOptions, workspace/didChangeConfiguration), apply theirs
// after it, each key given replacing the one before.
#ifndef QVFM_TOOLS_REFS_WORKSPACE_SETTINGS_H_
#define QVFM_TOOLS_REFS_WORKSPACE_SETTINGS_H_

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qvfm_tool::refs {

struct WorkspaceSettings {
  std::vector<std::string> runtime;  // paths, relative to the root
  std::string platform;              // the host's when empty
  std::vector<std::string> functions;
  std::vector<std::string> excludes;
};

// Applies the keys of `options` (an object; a "qvfm" member is looked into
// first, as editors nest settings by server); null applies none. Throws
// ToolError naming a key of the wrong type or a function spelling that
// names no function, and leaves `settings` as it was; unknown keys are
// ignored.
void ApplySettings(const nlohmann::json& options, WorkspaceSettings& settings);

// Applies `<root>/.qvfm.json` (`.qvfm.json` of the current directory for an
// empty root) when it exists. Returns whether it exists; throws ToolError,
// "FILE: error: …", when it cannot be read or is not JSON of the schema,
// and leaves `settings` as it was.
bool ApplySettingsFile(const std::string& root, WorkspaceSettings& settings);

// `path` made absolute against `root` (unchanged when already absolute).
std::string ResolvedPath(const std::string& root, const std::string& path);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_WORKSPACE_SETTINGS_H_
