#include "lint/configurable_check.h"

#include "cli/manager_setup.h"
#include "cli/names.h"

namespace qvfm_tool::lint {

namespace {

// Marks are read whatever the platform and build filters say, so one read
// of the built-in document serves every platform.
const qv::FeaturePathSet& BuiltinMarks() {
  static const qv::FeaturePathSet marks =
      ReadBuiltinDocument("").configurableInRelease;
  return marks;
}

}  // namespace

void CheckConfigurable(const qv::FeatureDocument& runtime,
                       const std::map<std::string, std::size_t>& located,
                       located::FindingSink& sink) {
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
    const auto at = located.find(path);
    sink.Add(at == located.end() ? std::nullopt
                                 : std::optional<std::size_t>(at->second),
             "not-configurable",
             "feature " + Quoted(path) +
                 " is marked configurableInRelease by neither document, so "
                 "every query ignores this entry (the built-in document "
                 "decides); mark it configurableInRelease=\"1\" or remove it");
  }
}

}  // namespace qvfm_tool::lint
