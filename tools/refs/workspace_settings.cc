/*
 * Turns JSON settings into a WorkspaceSettings: ApplySettingsFile reads and parses the file at the
 * root, then hands the value to ApplySettings, which checks the keys it knows. New values are
 * built up on a copy that replaces the caller's settings in one move at the end, so a throw midway
 * changes nothing. Paths are stored as written; ResolvedPath is the separate step that joins one
 * to the root.
 */
#include "refs/workspace_settings.h"

#include <filesystem>
#include <system_error>

#include "cli/document_input.h"
#include "cli/tool_error.h"
#include "refs/reference_scanner.h"

namespace qvfm_tool::refs {

namespace {

using Json = nlohmann::json;

std::vector<std::string> StringList(const Json& value, const char* key) {
  const std::string wrong =
      std::string("setting \"") + key + "\" is not a list of strings";
  // A single string is a list of one.
  if (value.is_string()) return {value.get<std::string>()};
  if (!value.is_array()) throw ToolError(wrong);
  std::vector<std::string> list;
  for (const Json& item : value) {
    if (!item.is_string()) throw ToolError(wrong);
    list.push_back(item.get<std::string>());
  }
  return list;
}

}  // namespace

void ApplySettings(const Json& options, WorkspaceSettings& settings) {
  if (options.is_null()) return;
  if (!options.is_object()) throw ToolError("the settings are not an object");
  if (options.contains("qvfm") && options["qvfm"].is_object()) {
    // Once a nested object is found, keys beside it are not read. A "qvfm" that is not an object
    // is passed over like an unknown key.
    ApplySettings(options["qvfm"], settings);
    return;
  }
  WorkspaceSettings next = settings;
  if (options.contains("runtime")) {
    next.runtime = StringList(options["runtime"], "runtime");
  }
  if (options.contains("functions")) {
    next.functions = StringList(options["functions"], "functions");
    // The parsed wrapper is dropped: parsing here only rejects a bad spelling early, and the
    // strings themselves are kept.
    for (const std::string& spec : next.functions) {
      Wrapper wrapper;
      std::string why;
      if (!ParseWrapper(spec, wrapper, why)) {
        throw ToolError("setting \"functions\": " + why);
      }
    }
  }
  if (options.contains("excludes")) {
    next.excludes = StringList(options["excludes"], "excludes");
  }
  if (options.contains("platform")) {
    if (!options["platform"].is_string()) {
      throw ToolError("setting \"platform\" is not a string");
    }
    next.platform = options["platform"].get<std::string>();
  }
  settings = std::move(next);
}

bool ApplySettingsFile(const std::string& root, WorkspaceSettings& settings) {
  const std::string path =
      (std::filesystem::path(root) / ".qvfm.json").string();
  // With an error code, exists() does not throw; a failed check counts as no file.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return false;
  const DocumentInput input = ReadDocumentInput(path);  // names the file
  try {
    ApplySettings(Json::parse(input.text), settings);
  } catch (const Json::exception& failure) {
    throw ToolError(path + ": error: " + failure.what());
  } catch (const ToolError& failure) {
    throw ToolError(path + ": error: " + failure.what());
  }
  return true;
}

std::string ResolvedPath(const std::string& root, const std::string& path) {
  const std::filesystem::path given(path);
  if (given.is_absolute() || root.empty()) return path;
  // Normalizing works on the text alone, without following links: root "/w" and "sub/../a.xml"
  // give "/w/a.xml".
  return (std::filesystem::path(root) / given).lexically_normal().string();
}

}  // namespace qvfm_tool::refs
