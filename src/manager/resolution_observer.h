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
};

}  // namespace qv::detail

#endif  // QVFM_MANAGER_RESOLUTION_OBSERVER_H_
