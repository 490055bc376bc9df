// The resolution over the maps: the feature queries answered by searching
// the manager's maps, reporting each step to an observer (see
// resolution_observer.h). The tools run it to explain an answer; the
// manager runs it with NoResolutionObserver when it has no frozen answer
// table. It decides by the rules of feature_rules.h, as the table does.
#ifndef QVFM_MANAGER_FEATURE_RESOLUTION_H_
#define QVFM_MANAGER_FEATURE_RESOLUTION_H_

#include <optional>
#include <string>
#include <vector>

#include "manager/feature_manager_impl.h"
#include "manager/feature_rules.h"
#include "manager/resolution_observer.h"

namespace qv::detail {

// IsFeatureEnabled() reporting each step to `observer`, with the source
// that decided and why. Records the name exactly as IsFeatureEnabled()
// does. When an override decides, `overrideKey` (unless null) is set to the
// override map's key of the name, which stays in place while the manager
// lives (the name is recorded, or the map is final).
template <class Observer>
Decision ResolveDecision(FeatureManagerImpl& manager, const std::string& name,
                         Observer& observer,
                         std::string_view* overrideKey = nullptr) {
  if (name.empty()) {
    observer.OnDecision(FeatureSource::kNone, false);
    return {};
  }
  bool recorded = false;
  const std::optional<bool> overridden =
      manager.RecordAndFindOverride(name, recorded, overrideKey);
  observer.OnTracking(recorded);
  observer.OnOverride(overridden.has_value(), overridden.value_or(false));
  const Decision decision =
      FeatureDecision(VerdictOf(overridden ? &*overridden : nullptr), [&] {
        MapLookup lookup{manager.DocumentMaps(), observer};
        return DocumentDecision(lookup, name);
      });
  observer.OnDecision(decision.source, decision.enabled);
  return decision;
}

// IsFeatureEnabled() reporting each step to `observer`.
template <class Observer>
bool ResolveFeature(FeatureManagerImpl& manager, const std::string& name,
                    Observer& observer) {
  return ResolveDecision(manager, name, observer).enabled;
}

// GetFeatureStage() reporting the resolution's steps and then the stage's
// source (OnStage) to `observer`; `decided` (unless null) receives the
// decision, `overrideKey` as for ResolveDecision().
template <class Observer>
QVFeatureEnableStage::LifeCycleStage ResolveFeatureStage(
    FeatureManagerImpl& manager, const std::string& name, Observer& observer,
    Decision* decided = nullptr, std::string_view* overrideKey = nullptr) {
  StageFacts<Observer> seen(observer);
  const Decision decision = ResolveDecision(manager, name, seen, overrideKey);
  if (decided != nullptr) *decided = decision;
  const bool enabled = decision.enabled;
  // The runtime entry was found already if the runtime lookup ran.
  const QVFeatureEnableStage* runtime = seen.runtimeEntry;
  if (enabled && !seen.runtimeSearched) {
    const auto it = manager.RuntimeFeatures().find(name);
    if (it != manager.RuntimeFeatures().end()) runtime = &it->second;
  }
  const StageSource source =
      StageSourceOf(enabled, runtime != nullptr, seen.verdict);
  observer.OnStage(source);
  return StageOf(source, runtime == nullptr ? QVFeatureEnableStage::Disabled
                                            : runtime->getStage());
}

// GetFeatureProperties() reporting whether the properties were reported
// (OnPropertiesReported) to `observer`. The answer comes from the virtual
// IsFeatureEnabled(), so its steps are not reported.
template <class Observer>
void ResolveFeatureProperties(FeatureManagerImpl& manager,
                              const std::string& name,
                              std::vector<FeatureProperty>& out,
                              Observer& observer) {
  out.clear();
  IFeatureManager& host = manager;
  const bool reported = host.IsFeatureEnabled(name);
  observer.OnPropertiesReported(reported);
  if (!reported) return;
  const auto it = manager.FeatureProperties().find(name);
  if (it != manager.FeatureProperties().end()) out = it->second;
}

}  // namespace qv::detail

#endif  // QVFM_MANAGER_FEATURE_RESOLUTION_H_
