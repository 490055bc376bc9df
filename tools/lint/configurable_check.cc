#include "lint/configurable_check.h"

#include <memory>
#include <utility>
#include <vector>

#include "cli/manager_setup.h"
#include "cli/names.h"
#include "cli/resolution_recorder.h"

namespace qvfm_tool::lint {

namespace {

// Marks are read whatever the platform and build filters say, so one read
// of the built-in document serves every platform.
const qv::FeaturePathSet& BuiltinMarks() {
  static const qv::FeaturePathSet marks =
      ReadBuiltinDocument("").configurableInRelease;
  return marks;
}

// What the unmarked runtime entry of `path` still gives, as the library's
// stage and property lookups report it: "" when nothing.
std::string StillGives(qv::FeatureManagerImpl& manager,
                       const qv::FeatureDocument& runtime,
                       const std::string& path) {
  LookupReport stage;
  const auto shown = qv::detail::ResolveFeatureStage(manager, path, stage);
  LookupReport properties;
  std::vector<qv::FeatureProperty> reported;
  qv::detail::ResolveFeatureProperties(manager, path, reported, properties);
  const auto own = runtime.properties.find(path);
  const std::size_t held =
      own == runtime.properties.end() ? 0 : own->second.size();
  std::vector<std::string> gives;
  if (stage.stageSource == qv::detail::StageSource::kRuntimeEntry) {
    gives.push_back("GetFeatureStage its stage (" + StageName(shown) + ")");
  }
  if (properties.propertiesReported && held != 0) {
    gives.push_back("GetFeatureProperties " + std::to_string(held) +
                    (held == 1 ? " property" : " properties"));
  }
  if (gives.empty()) return "";
  return gives.size() == 1 ? gives[0] : gives[0] + " and " + gives[1];
}

// The names the built-in document defines for `platform`: only for those
// can it enable the name and let an unmarked entry give its stage and
// properties, so only they need a manager. Read once per platform.
const qv::FeatureDocument& BuiltinFor(const std::string& platform) {
  static std::map<std::string, qv::FeatureDocument> read;
  auto it = read.find(platform);
  if (it == read.end()) {
    it = read.emplace(platform, ReadBuiltinDocument(platform)).first;
  }
  return it->second;
}

}  // namespace

void CheckConfigurable(const qv::FeatureDocument& runtime,
                       const std::map<std::string, std::size_t>& located,
                       const DocumentInput& input, const std::string& platform,
                       located::FindingSink& sink) {
  // Made at the first unmarked entry: most documents have none.
  std::unique_ptr<qv::FeatureManagerImpl> manager;
  const qv::FeaturePathSet& builtin = BuiltinMarks();
  const auto marked = [&](const std::string& path) {
    return runtime.configurableInRelease.count(path) != 0 ||
           builtin.count(path) != 0;
  };
  for (const auto& [path, stage] : runtime.stages) {
    if (marked(path)) continue;
    // An ancestor of a marked entry: the marked entry's resolution reads it.
    bool ancestor = false;
    const std::string prefix = path + "/";
    for (auto it = runtime.stages.lower_bound(prefix);
         it != runtime.stages.end() &&
         it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
      if (marked(it->first)) {
        ancestor = true;
        break;
      }
    }
    if (ancestor) continue;
    std::string gives;
    if (BuiltinFor(platform).stages.count(path) != 0) {
      if (!manager) manager = MakeManager(input, platform);
      gives = StillGives(*manager, runtime, path);
    }
    std::string message =
        "feature " + Quoted(path) +
        " is marked configurableInRelease by neither document, so ";
    if (gives.empty()) {
      message +=
          "every query ignores this entry (the built-in document decides); "
          "mark it configurableInRelease=\"1\" or remove it";
    } else {
      message.append(
          "the built-in document decides whether it is enabled, but this "
          "entry still gives ");
      message.append(gives).append(
          ": mark it configurableInRelease=\"1\" to let it decide, or know "
          "that removing it changes those");
    }
    const auto at = located.find(path);
    sink.Add(at == located.end() ? std::nullopt
                                 : std::optional<std::size_t>(at->second),
             "not-configurable", std::move(message));
  }
}

}  // namespace qvfm_tool::lint
