/*
 * Renders the context of a run from one LoadedManager and CommonOptions pair, once as a text line
 * and once as a JSON object. The text line drops the pushes when there are none, while the JSON
 * object carries its "overrides" member even when both maps are empty. Both forms spell the sync
 * state through SyncStateName, so their wording agrees.
 */
#include "cli/output_header.h"

#include "cli/terminal_text.h"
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
  // Reached for SyncStopped and for a value outside the enumeration, so every path returns a name.
  return "sync-stopped";
}

std::string PushesText(const CommonOptions& options) {
  const OverrideOptions& pushes = options.overrides;
  const auto features = pushes.FeatureMap();
  const auto attributes = pushes.AttributeMap();
  if (features.empty() && attributes.empty()) return {};
  std::string text;
  for (const auto& [name, value] : features) {
    if (!text.empty()) text += ", ";
    text.append(name).append("=").append(value ? "true" : "false");
  }
  std::string attributeText;
  for (const auto& [name, value] : attributes) {
    if (!attributeText.empty()) attributeText += ", ";
    attributeText.append(name).append("=").append(value);
  }
  // At least one map has entries here, and the other reads "none": a lone feature A=true gives ",
  // overrides: A=true; attributes: none (synced)" when the state is Synced.
  return ", overrides: " + (text.empty() ? std::string("none") : text) +
         "; attributes: " +
         (attributeText.empty() ? std::string("none") : attributeText) + " (" +
         SyncStateName(pushes.SyncState()) + ")";
}

std::string HeaderText(const LoadedManager& loaded,
                       const CommonOptions& options) {
  // Escaping runs on the joined line, so it covers the label and the pushed names and values that
  // PushesText leaves raw.
  return EscapedText("# qvfm " QVFM_VERSION_STRING ", platform " +
                     loaded.platform + ", runtime document " +
                     loaded.RuntimeLabel() + PushesText(options));
}

nlohmann::json HeaderJson(const LoadedManager& loaded,
                          const CommonOptions& options) {
  const OverrideOptions& pushes = options.overrides;
  // Starts as JSON null, so "runtime" is present even without a document.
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
