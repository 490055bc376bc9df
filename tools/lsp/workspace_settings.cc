/*
 * Merges settings from JSON, given by the editor or read from the workspace's file, into a
 * WorkspaceSettings. ApplySettings does the checking and throws on a wrong type, while
 * ApplySettingsFile calls it and turns the failures it expects into a message. Either way a
 * rejected input changes nothing. Calls build on each other: a key given later replaces the whole
 * earlier value, and a key left out keeps it.
 */
#include "lsp/workspace_settings.h"

#include <filesystem>
#include <system_error>

#include "cli/document_input.h"
#include "cli/tool_error.h"
#include "lsp/json_rpc.h"
#include "refs/reference_scanner.h"

namespace qvfm_tool::lsp {

namespace {

std::vector<std::string> StringList(const Json& value, const char* key) {
  // A single string is a list of one.
  if (value.is_string()) return {value.get<std::string>()};
  // An empty array passes and gives an empty list, which clears the earlier value.
  if (!value.is_array()) {
    throw RpcError{kInvalidParams, std::string("setting \"") + key +
                                       "\" is not a list of strings"};
  }
  std::vector<std::string> list;
  for (const Json& item : value) {
    if (!item.is_string()) {
      throw RpcError{kInvalidParams, std::string("setting \"") + key +
                                         "\" is not a list of strings"};
    }
    list.push_back(item.get<std::string>());
  }
  return list;
}

}  // namespace

void ApplySettings(const Json& options, WorkspaceSettings& settings) {
  if (options.is_null()) return;
  if (!options.is_object()) {
    throw RpcError{kInvalidParams, "the settings are not an object"};
  }
  // Once a nested object is found, the keys beside it are not read.
  if (options.contains("qvfm") && options["qvfm"].is_object()) {
    ApplySettings(options["qvfm"], settings);
    return;
  }
  // Changes go to a copy that is stored only at the end, so a bad "platform" after a good
  // "runtime" leaves both as they were.
  WorkspaceSettings next = settings;
  if (options.contains("runtime")) {
    next.runtime = StringList(options["runtime"], "runtime");
  }
  if (options.contains("functions")) {
    next.functions = StringList(options["functions"], "functions");
    // Parsed here only to refuse bad spellings early; the settings keep the strings, and the
    // parsed wrapper is discarded.
    for (const std::string& spec : next.functions) {
      refs::Wrapper wrapper;
      std::string why;
      if (!refs::ParseWrapper(spec, wrapper, why)) {
        throw RpcError{kInvalidParams, "setting \"functions\": " + why};
      }
    }
  }
  if (options.contains("excludes")) {
    next.excludes = StringList(options["excludes"], "excludes");
  }
  if (options.contains("platform")) {
    if (!options["platform"].is_string()) {
      throw RpcError{kInvalidParams, "setting \"platform\" is not a string"};
    }
    next.platform = options["platform"].get<std::string>();
  }
  settings = std::move(next);
}

std::string ApplySettingsFile(const std::string& root,
                              WorkspaceSettings& settings) {
  if (root.empty()) return {};
  const std::string path =
      (std::filesystem::path(root) / ".qvfm.json").string();
  std::error_code error;
  // With the error code this overload does not throw; a path that cannot be examined counts as no
  // file.
  if (!std::filesystem::exists(path, error)) return {};
  try {
    const DocumentInput input = ReadDocumentInput(path);
    ApplySettings(Json::parse(input.text), settings);
    return {};
  } catch (const ToolError& failure) {
    // This message is returned as it is, while the JSON and settings errors below get the path put
    // in front.
    return failure.what();
  } catch (const Json::exception& failure) {
    return path + ": error: " + failure.what();
  } catch (const RpcError& failure) {
    return path + ": error: " + failure.message;
  }
}

std::string ResolvedPath(const std::string& root, const std::string& path) {
  const std::filesystem::path given(path);
  if (given.is_absolute() || root.empty()) return path;
  // Works on the text alone, without touching the disk: root "/w/src" and path "../a/./b.xml" give
  // "/w/a/b.xml". Paths returned above are not normalized.
  return (std::filesystem::path(root) / given).lexically_normal().string();
}

}  // namespace qvfm_tool::lsp
