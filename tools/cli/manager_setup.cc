#include "cli/manager_setup.h"

#include <iostream>
#include <map>
#include <sstream>

#include <boost/property_tree/xml_parser.hpp>

#include "cli/tool_error.h"

namespace qvfm_tool {

namespace {

// "FILE:LINE: error: MESSAGE", without the line when the reader gives none.
std::string DocumentErrorLine(const std::string& label,
                              const boost::property_tree::xml_parser_error&
                                  error) {
  std::string where = label;
  if (error.line() != 0) where += ":" + std::to_string(error.line());
  return where + ": error: " + error.message();
}

void WarnIfFailed(const std::optional<int>& status, const char* kind) {
  if (status && *status != qv::kStatusSuccess) {
    std::cerr << "qvfm: warning: the library refused part of the " << kind
              << " push (status " << *status << ")\n";
  }
}

}  // namespace

std::unique_ptr<qv::FeatureManagerImpl> MakeManager(
    const std::optional<DocumentInput>& runtime, const std::string& platform) {
  // The stream constructor reads exactly these bytes; an empty text means
  // no runtime document, as for a host.
  std::istringstream stream(runtime ? runtime->text : std::string());
  const std::string label = runtime ? runtime->label : "built-in document";
  try {
    return std::make_unique<qv::FeatureManagerImpl>(stream, platform, "");
  } catch (const boost::property_tree::xml_parser_error& error) {
    // The built-in document is checked by the library's own tests, so a
    // parse error names the runtime document when there is one.
    throw ToolError(DocumentErrorLine(label, error));
  } catch (const std::exception& error) {
    // An undecodable built-in document, or memory exhausted.
    throw ToolError(label + ": error: " + error.what());
  }
}

LoadedManager LoadManager(std::optional<DocumentInput> runtime,
                          const CommonOptions& options) {
  LoadedManager loaded;
  loaded.manager = MakeManager(runtime, options.platform);
  loaded.runtime = std::move(runtime);
  loaded.platform = options.platform;
  const OverrideOptions& pushes = options.overrides;
  if (!pushes.features.empty()) {
    loaded.featurePushStatus = loaded.manager->SetOverrideFeatures(
        pushes.FeatureMap(), pushes.SyncState());
  }
  if (!pushes.attributes.empty()) {
    loaded.attributePushStatus = loaded.manager->SetOverrideAttributes(
        pushes.AttributeMap(), pushes.SyncState());
  }
  WarnIfFailed(loaded.featurePushStatus, "feature");
  WarnIfFailed(loaded.attributePushStatus, "attribute");
  return loaded;
}

LoadedManager LoadManager(const CommonOptions& options) {
  std::optional<DocumentInput> runtime;
  if (!options.runtime.empty()) runtime = ReadDocumentInput(options.runtime);
  return LoadManager(std::move(runtime), options);
}

bool BuiltinMarksConfigurable(const std::string& name,
                              const std::string& platform) {
  // Marks do not depend on the platform, but keep one manager per platform
  // so that the answer never mixes documents read differently.
  static std::map<std::string, std::unique_ptr<qv::FeatureManagerImpl>> cache;
  auto& builtinOnly = cache[platform];
  if (!builtinOnly) builtinOnly = MakeManager(std::nullopt, platform);
  return builtinOnly->ConfigurableInRelease().count(name) != 0;
}

}  // namespace qvfm_tool
