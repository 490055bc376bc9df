// What the server checks against, as `qvfm refs` takes it: the runtime
// documents, the platform, the host's wrapper functions and the excluded
// paths. It comes from `.qvfm.json` at the workspace root, then from the
// editor (initializationOptions, workspace/didChangeConfiguration), each
// key given replacing the one before.
#ifndef QVFM_TOOLS_LSP_WORKSPACE_SETTINGS_H_
#define QVFM_TOOLS_LSP_WORKSPACE_SETTINGS_H_

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qvfm_tool::lsp {

struct WorkspaceSettings {
  std::vector<std::string> runtime;  // paths, relative to the root
  std::string platform;              // the host's when empty
  std::vector<std::string> functions;
  std::vector<std::string> excludes;
};

// Applies the keys of `options` (an object; a "qvfm" member is looked into
// first, as editors nest settings by server). Throws RpcError
// (kInvalidParams) naming a key of the wrong type; unknown keys are ignored.
void ApplySettings(const nlohmann::json& options, WorkspaceSettings& settings);

// Applies `<root>/.qvfm.json` when it exists. Returns the problem in words
// when it cannot be read or parsed (the settings stay as they were), or an
// empty string.
std::string ApplySettingsFile(const std::string& root,
                              WorkspaceSettings& settings);

// `path` made absolute against `root` (unchanged when already absolute).
std::string ResolvedPath(const std::string& root, const std::string& path);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_WORKSPACE_SETTINGS_H_
