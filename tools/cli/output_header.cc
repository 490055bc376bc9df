#include "cli/output_header.h"

#include "qv/version.h"

namespace qvfm_tool {

std::string SyncStateName(qv::QVFMZephraSyncState state) {
  switch (state) {
    case qv::LocalRead:
      return "local-read";
    case qv::Synced:
      return "synced";
    case qv::SyncStopped:
      break;
  }
  return "sync-stopped";
}

std::string HeaderText(const LoadedManager& loaded,
                       const CommonOptions& options) {
  const OverrideOptions& pushes = options.overrides;
  std::string text = "# qvfm " QVFM_VERSION_STRING ", platform " +
                     loaded.platform + ", runtime document " +
                     loaded.RuntimeLabel();
  const std::size_t features = pushes.FeatureMap().size();
  const std::size_t attributes = pushes.AttributeMap().size();
  if (features + attributes > 0) {
    text += ", overrides: " + std::to_string(features) + " feature(s), " +
            std::to_string(attributes) + " attribute(s) (" +
            SyncStateName(pushes.SyncState()) + ")";
  }
  return text;
}

nlohmann::json HeaderJson(const LoadedManager& loaded,
                          const CommonOptions& options) {
  const OverrideOptions& pushes = options.overrides;
  nlohmann::json runtime = nullptr;
  if (loaded.runtime) runtime = loaded.runtime->label;
  return {{"tool", "qvfm"},
          {"version", QVFM_VERSION_STRING},
          {"platform", loaded.platform},
          {"runtime", runtime},
          {"overrides",
           {{"features", pushes.FeatureMap()},
            {"attributes", pushes.AttributeMap()},
            {"syncState", SyncStateName(pushes.SyncState())}}}};
}

}  // namespace qvfm_tool
