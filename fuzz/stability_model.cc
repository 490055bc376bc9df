/*
 * Checks the library's answers against each other and against the pushes made so far, holding no
 * expectation of what a document says. The harness reports each query or push right after making
 * it; each hook compares the answer with the remembered ones and then updates them. Features and
 * attributes are tracked separately: names asked for are recorded until a push with a state other
 * than LocalRead ends tracking. ExpectedFeaturePushStatus() has to be called before the push it
 * predicts, and Reset() before a new manager is initialised.
 */
#include "stability_model.h"

#include <cstring>
#include <unordered_set>

#include "harness_check.h"

namespace qv::fuzz {

namespace {

// Feature names whose queries before a LocalRead push do not make it fail.
const std::unordered_set<std::string>& ExemptNames() {
  static const std::unordered_set<std::string> names = {
      "SetDefaultLoggingAsWarning",
      "DisableAsserts",
      "PreferenceFolderFullName",
      "HonourLanguageConfig",
      "EnableLoggingRotation",
      "EnableSAODecommission",
      "PIPInDebug",
      "PluginAsyncLoad"};
  return names;
}

// The first answer for a name is remembered; every later one must equal it.
template <class Value>
void ExpectSame(std::map<std::string, Value>& remembered,
                const std::string& name, const Value& answer) {
  // emplace() leaves an existing entry alone, so `it` points to the first answer whenever nothing
  // was inserted.
  const auto [it, inserted] = remembered.emplace(name, answer);
  QVFM_FUZZ_CHECK(inserted || it->second == answer);
}

// nullopt means no override at all, which is distinct from an override of false.
std::optional<bool> OverrideOf(const FeatureOverrides& overrides,
                               const std::string& name) {
  const auto it = overrides.find(name);
  if (it == overrides.end()) return std::nullopt;
  return it->second;
}

bool IsStage(QVFeatureEnableStage::LifeCycleStage stage) {
  return stage >= QVFeatureEnableStage::Disabled &&
         stage <= QVFeatureEnableStage::Release;
}

}  // namespace

void StabilityModel::Reset() { *this = StabilityModel(); }

// The first query of a name freezes its override, or the absence of one. Asking for "A" without an
// override stores nullopt, so a later push of A=true must leave "A" out of the overrides.
// emplace() keeps that first value on repeated queries.
void StabilityModel::RecordFeature(const std::string& name,
                                   const FeatureOverrides& overrides) {
  if (!featureTracking_) return;
  recordedFeatures_.insert(name);
  recordedOverrides_.emplace(name, OverrideOf(overrides, name));
}

void StabilityModel::OnEnabled(const std::string& name, bool enabled,
                               const FeatureOverrides& overrides) {
  // The empty name is never recorded, so asking for it cannot make a LocalRead push fail.
  if (name.empty()) {
    QVFM_FUZZ_CHECK(!enabled);
    return;
  }
  RecordFeature(name, overrides);
  ExpectSame(enabled_, name, enabled);
  // An override, once it stands for a recorded name, decides.
  const std::optional<bool> overridden = OverrideOf(overrides, name);
  if (overridden) QVFM_FUZZ_CHECK(enabled == *overridden);
}

void StabilityModel::OnStage(const std::string& name,
                             QVFeatureEnableStage::LifeCycleStage stage,
                             const FeatureOverrides& overrides) {
  QVFM_FUZZ_CHECK(IsStage(stage));
  if (name.empty()) {
    QVFM_FUZZ_CHECK(stage == QVFeatureEnableStage::Disabled);
    return;
  }
  RecordFeature(name, overrides);
  ExpectSame(stages_, name, stage);
  // Only an enabled feature reports a stage other than Disabled.
  if (stage != QVFeatureEnableStage::Disabled) ExpectSame(enabled_, name, true);
}

void StabilityModel::OnProperties(
    const std::string& name, const std::vector<FeatureProperty>& properties,
    const FeatureOverrides& overrides) {
  if (name.empty()) {
    QVFM_FUZZ_CHECK(properties.empty());
    return;
  }
  RecordFeature(name, overrides);
  ExpectSame(properties_, name, properties);
  // Properties imply an enabled feature; an empty list proves nothing, so enabled_ stays
  // untouched.
  if (!properties.empty()) ExpectSame(enabled_, name, true);
}

void StabilityModel::OnAllNames(const std::set<std::string>& names,
                                const FeatureOverrides& overrides) {
  for (const auto& entry : overrides) {
    QVFM_FUZZ_CHECK(names.count(entry.first) != 0);
  }
  // While tracking is on a push may add override names; afterwards the set
  // is fixed until SetFeatureEnabled() adds to the runtime document.
  if (featureTracking_) return;
  if (!allNames_) allNames_ = names;
  QVFM_FUZZ_CHECK(*allNames_ == names);
}

// Only the remembered feature answers are dropped. Recorded names, their frozen overrides and the
// attribute answers must still hold afterwards.
void StabilityModel::OnSetFeatureEnabled() {
  enabled_.clear();
  stages_.clear();
  properties_.clear();
  allNames_.reset();
}

void StabilityModel::OnAttributeText(const std::string& name,
                                     const std::string& answer,
                                     const std::string& defaultValue) {
  if (name.empty()) {
    QVFM_FUZZ_CHECK(answer == defaultValue);
    return;
  }
  if (attributeTracking_) recordedAttributes_.insert(name);
  ExpectSame(texts_, name, answer);
}

void StabilityModel::OnAttributeInt(const std::string& name, int answer,
                                    int defaultValue) {
  if (name.empty()) {
    QVFM_FUZZ_CHECK(answer == defaultValue);
    return;
  }
  if (attributeTracking_) recordedAttributes_.insert(name);
  ExpectSame(ints_, name, answer);
}

void StabilityModel::OnAttributeDouble(const std::string& name, double answer,
                                       double defaultValue) {
  // Compared as bits because a NaN is unequal to itself and would fail even when repeated exactly;
  // this also tells 0.0 from -0.0.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &answer, sizeof bits);
  if (name.empty()) {
    std::uint64_t defaultBits = 0;
    std::memcpy(&defaultBits, &defaultValue, sizeof defaultBits);
    QVFM_FUZZ_CHECK(bits == defaultBits);
    return;
  }
  if (attributeTracking_) recordedAttributes_.insert(name);
  ExpectSame(doubles_, name, bits);
}

// One recorded name outside the exempt set is enough: after "DisableAsserts" alone a LocalRead
// push succeeds, after "A" as well it fails.
int StabilityModel::ExpectedFeaturePushStatus(QVFMZephraSyncState state) const {
  if (!featureTracking_ || state != LocalRead) return kStatusSuccess;
  for (const std::string& name : recordedFeatures_) {
    if (ExemptNames().count(name) == 0) return kStatusFailure;
  }
  return kStatusSuccess;
}

void StabilityModel::CheckRecordedOverrides(
    const FeatureOverrides& overrides) const {
  for (const auto& [name, override] : recordedOverrides_) {
    QVFM_FUZZ_CHECK(OverrideOf(overrides, name) == override);
  }
}

void StabilityModel::OnFeaturePush(const FeatureOverrides& pushed,
                                   const FeatureOverrides& left,
                                   QVFMZephraSyncState state,
                                   const FeatureOverrides& before,
                                   const FeatureOverrides& after) {
  CheckRecordedOverrides(after);
  if (!featureTracking_) {
    QVFM_FUZZ_CHECK(left == pushed);  // not even looked at
    // finalOverrides_ is set in the same call that turns featureTracking_ off, so it holds a value
    // here.
    QVFM_FUZZ_CHECK(after == *finalOverrides_);
    return;
  }
  // Taken over whole only while nothing is recorded and nothing overridden.
  const bool takenOver = recordedFeatures_.empty() && before.empty();
  // `left` is the caller's map after the move. With {A:1} already overridden, pushing {B:0} must
  // leave {B:0} in it.
  QVFM_FUZZ_CHECK(takenOver ? left.empty() : left == pushed);
  // Every pushed name not yet asked for gets the pushed value.
  for (const auto& [name, value] : pushed) {
    if (recordedFeatures_.count(name) == 0) {
      QVFM_FUZZ_CHECK(OverrideOf(after, name) == value);
    }
  }
  // This also applies when the push returned kStatusFailure: the read counts as complete, and
  // tracking goes on.
  if (state == LocalRead) {
    localReadComplete_ = true;
    return;
  }
  // Any other state ends tracking without setting localReadComplete_. recordedOverrides_ is kept,
  // so the frozen values are still checked.
  featureTracking_ = false;
  recordedFeatures_.clear();
  finalOverrides_ = after;
}

void StabilityModel::OnAttributePush(const AttributeOverrides& pushed,
                                     const AttributeOverrides& left,
                                     QVFMZephraSyncState state) {
  if (!attributeTracking_) {
    QVFM_FUZZ_CHECK(left == pushed);
    return;
  }
  // With nothing looked up the push replaces every attribute override.
  QVFM_FUZZ_CHECK(recordedAttributes_.empty() ? left.empty() : left == pushed);
  if (state == LocalRead) return;
  attributeTracking_ = false;
  recordedAttributes_.clear();
}

void StabilityModel::CheckState(bool localReadComplete,
                                const FeatureOverrides& overrides) const {
  QVFM_FUZZ_CHECK(localReadComplete == localReadComplete_);
  CheckRecordedOverrides(overrides);
  // Until tracking ends only the recorded names are fixed; from then on the whole map is.
  if (finalOverrides_) QVFM_FUZZ_CHECK(overrides == *finalOverrides_);
}

}  // namespace qv::fuzz
