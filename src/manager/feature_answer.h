// What the feature queries hand out for one name, and the override verdict
// a recorded name carries.
#ifndef QVFM_MANAGER_FEATURE_ANSWER_H_
#define QVFM_MANAGER_FEATURE_ANSWER_H_

#include <cstdint>
#include <vector>

#include "qv/feature_manager.h"

namespace qv::detail {

// The answers of IsFeatureEnabled(), GetFeatureStage() and
// GetFeatureProperties() for one name. `properties` is null when the name
// has none or is not enabled.
struct FeatureAnswer {
  bool enabled = false;
  QVFeatureEnableStage::LifeCycleStage stage = QVFeatureEnableStage::Disabled;
  const std::vector<FeatureProperty>* properties = nullptr;
};

// What the override map held for a name when it was recorded (or, in a
// frozen table, once the map became final). kUnknown: not known yet, the
// next query takes the locked path.
enum class OverrideVerdict : std::uint8_t {
  kUnknown = 0,
  kNone = 1,
  kFalse = 2,
  kTrue = 3,
};

inline OverrideVerdict VerdictOf(const bool* overridden) {
  if (overridden == nullptr) return OverrideVerdict::kNone;
  return *overridden ? OverrideVerdict::kTrue : OverrideVerdict::kFalse;
}

}  // namespace qv::detail

#endif  // QVFM_MANAGER_FEATURE_ANSWER_H_
