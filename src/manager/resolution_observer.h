// Hooks through which feature resolution reports each step it takes. The
// query path uses NoResolutionObserver, whose empty inline hooks compile to
// nothing; tools that explain an answer pass a recorder instead, so the
// explanation and the answer come from the same code.
#ifndef QVFM_MANAGER_RESOLUTION_OBSERVER_H_
#define QVFM_MANAGER_RESOLUTION_OBSERVER_H_

#include <string_view>

#include "qv/feature_manager.h"

namespace qv::detail {

// The source that decided an answer of IsFeatureEnabled().
enum class FeatureSource { kNone, kOverride, kRuntime, kBuiltin };

// The document map a lookup step searched.
enum class DocumentMap { kRuntime, kBuiltin };

// What GetFeatureStage() took its answer from.
enum class StageSource {
  kDisabledAnswer,  // the answer is disabled: Disabled
  kRuntimeEntry,    // the runtime document's entry, whoever decided
  kOverride,        // enabled by an override and no runtime entry: Release
  kNotReported,     // enabled by the built-in document alone: Disabled
};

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
    overridden = found;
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
  bool overridden = false;
  bool runtimeSearched = false;
  const QVFeatureEnableStage* runtimeEntry = nullptr;
};

}  // namespace qv::detail

#endif  // QVFM_MANAGER_RESOLUTION_OBSERVER_H_
