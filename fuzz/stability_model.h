// What the operations harness expects while a program runs: the library's
// stability promise and the outcome of each push, derived only from what the
// program did and what the library answered before.
//
// The promise: while a kind's tracking is on, the answer for a name already
// asked for never changes, and once tracking ends no answer changes at all.
// Pushes are the only thing that may change an answer within those rules;
// SetFeatureEnabled() changes the runtime document and so forgets the
// remembered feature answers (not the overrides, which it never touches).
#ifndef QVFM_FUZZ_STABILITY_MODEL_H_
#define QVFM_FUZZ_STABILITY_MODEL_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "qv/feature_manager.h"

namespace qv::fuzz {

using FeatureOverrides = std::map<std::string, bool>;
using AttributeOverrides = std::map<std::string, std::string>;

class StabilityModel {
 public:
  // A new manager: tracking on, nothing recorded, nothing remembered.
  void Reset();

  // Feature queries. `overrides` is the live override map right after the
  // query, from which the override of a newly recorded name is remembered.
  void OnEnabled(const std::string& name, bool enabled,
                 const FeatureOverrides& overrides);
  void OnStage(const std::string& name,
               QVFeatureEnableStage::LifeCycleStage stage,
               const FeatureOverrides& overrides);
  void OnProperties(const std::string& name,
                    const std::vector<FeatureProperty>& properties,
                    const FeatureOverrides& overrides);
  void OnAllNames(const std::set<std::string>& names,
                  const FeatureOverrides& overrides);
  void OnSetFeatureEnabled();

  // Attribute lookups with the harness's fixed defaults.
  void OnAttributeText(const std::string& name, const std::string& answer,
                       const std::string& defaultValue);
  void OnAttributeInt(const std::string& name, int answer, int defaultValue);
  void OnAttributeDouble(const std::string& name, double answer,
                         double defaultValue);

  // Pushes: the status the push must return, then what it did. `pushed` is
  // a copy of the map as it went in, `left` what the call left of it.
  int ExpectedFeaturePushStatus(QVFMZephraSyncState state) const;
  void OnFeaturePush(const FeatureOverrides& pushed,
                     const FeatureOverrides& left, QVFMZephraSyncState state,
                     const FeatureOverrides& before,
                     const FeatureOverrides& after);
  void OnAttributePush(const AttributeOverrides& pushed,
                       const AttributeOverrides& left,
                       QVFMZephraSyncState state);

  // The observable flags and the live override map at any time.
  void CheckState(bool localReadComplete,
                  const FeatureOverrides& overrides) const;

 private:
  void RecordFeature(const std::string& name,
                     const FeatureOverrides& overrides);
  void CheckRecordedOverrides(const FeatureOverrides& overrides) const;

  bool featureTracking_ = true;
  bool attributeTracking_ = true;
  bool localReadComplete_ = false;
  std::set<std::string> recordedFeatures_;
  std::set<std::string> recordedAttributes_;
  // The override of each recorded feature name when it was first recorded;
  // kept for the manager's life, since a recorded name's override is fixed.
  std::map<std::string, std::optional<bool>> recordedOverrides_;
  // The whole override map once feature tracking has ended.
  std::optional<FeatureOverrides> finalOverrides_;

  std::map<std::string, bool> enabled_;
  std::map<std::string, QVFeatureEnableStage::LifeCycleStage> stages_;
  std::map<std::string, std::vector<FeatureProperty>> properties_;
  std::optional<std::set<std::string>> allNames_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, int> ints_;
  std::map<std::string, std::uint64_t> doubles_;  // bit patterns: NaN too
};

}  // namespace qv::fuzz

#endif  // QVFM_FUZZ_STABILITY_MODEL_H_
