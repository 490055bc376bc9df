// Hooks through which the resolution over the maps (feature_resolution.h)
// reports each step it takes. The tools pass a recorder to explain an
// answer; the manager's map path, which answers when no frozen table can be
// built, passes NoResolutionObserver, whose empty inline hooks compile to
// nothing. The resolution and the frozen table both decide by the rules of
// feature_rules.h, so an explanation tells how the answer was decided.
#ifndef QVFM_MANAGER_RESOLUTION_OBSERVER_H_
#define QVFM_MANAGER_RESOLUTION_OBSERVER_H_

#include <string_view>

#include "manager/feature_rules.h"
#include "qv/feature_manager.h"

namespace qv::detail {

struct NoResolutionObserver {
  // The name was recorded (`recorded`) or tracking had ended.
  void OnTracking(bool /*recorded*/) {}
  // The override map was searched; `value` is meaningful when `found`.
  void OnOverride(bool /*found*/, bool /*value*/) {}
  // An ancestor path was searched in `map`; `stage` is null when the map does
  // not hold it. Reported in order until the first disabled one.
  void OnAncestor(DocumentMap /*map*/, std::string_view /*path*/,
                  const QVFeatureEnableStage* /*stage*/) {}
  // Whether the name is marked configurable in release (runtime lookup only).
  void OnConfigurable(bool /*marked*/) {}
  // The name itself was searched in `map`; `stage` is null when absent.
  void OnEntry(DocumentMap /*map*/, const QVFeatureEnableStage* /*stage*/) {}
  // The final answer and the source that gave it.
  void OnDecision(FeatureSource /*source*/, bool /*answer*/) {}
  // GetFeatureStage() only, after the resolution: where the stage came from.
  void OnStage(StageSource /*source*/) {}
  // GetFeatureProperties() only, after the resolution: whether the answer
  // let the properties be reported.
  void OnPropertiesReported(bool /*reported*/) {}
};

// Passes every resolution step on to `outer` and keeps what the stage
// depends on, so that the stage lookup searches neither source again: the
// override verdict cannot change afterwards (the name is recorded, or the
// override map is final), and the runtime entry was found when the runtime
// lookup ran.
template <class Outer>
struct StageFacts {
  explicit StageFacts(Outer& wrapped) : outer(wrapped) {}
  void OnTracking(bool recorded) { outer.OnTracking(recorded); }
  void OnOverride(bool found, bool value) {
    verdict = found ? VerdictOf(&value) : OverrideVerdict::kNone;
    outer.OnOverride(found, value);
  }
  void OnAncestor(DocumentMap map, std::string_view path,
                  const QVFeatureEnableStage* stage) {
    outer.OnAncestor(map, path, stage);
  }
  void OnConfigurable(bool marked) { outer.OnConfigurable(marked); }
  void OnEntry(DocumentMap map, const QVFeatureEnableStage* stage) {
    if (map == DocumentMap::kRuntime) {
      runtimeSearched = true;
      runtimeEntry = stage;
    }
    outer.OnEntry(map, stage);
  }
  void OnDecision(FeatureSource source, bool answer) {
    outer.OnDecision(source, answer);
  }

  Outer& outer;
  OverrideVerdict verdict = OverrideVerdict::kNone;
  bool runtimeSearched = false;
  const QVFeatureEnableStage* runtimeEntry = nullptr;
};

}  // namespace qv::detail

#endif  // QVFM_MANAGER_RESOLUTION_OBSERVER_H_
