// The limit of the query benchmarks: the container a host would write
// itself once every answer is final. Every answer of a realistic manager,
// resolved once, in a std::unordered_map<std::string_view, ...> probed with
// std::hash; a query of the library should cost no more than one probe.
#ifndef QVFM_BENCH_FROZEN_PROBE_H_
#define QVFM_BENCH_FROZEN_PROBE_H_

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "query_setup.h"

namespace qv::bench {

struct FrozenFeature {
  bool enabled = false;
  QVFeatureEnableStage::LifeCycleStage stage = QVFeatureEnableStage::Disabled;
  std::vector<FeatureProperty> properties;
};

struct FrozenAttribute {
  std::string text;
  std::optional<int> intValue;
  std::optional<double> doubleValue;
};

struct FrozenProbe {
  explicit FrozenProbe(Tracking tracking);
  FrozenProbe(const FrozenProbe&) = delete;
  FrozenProbe& operator=(const FrozenProbe&) = delete;

  std::deque<std::string> names;  // the keys' storage
  std::unordered_map<std::string_view, FrozenFeature> features;
  std::unordered_map<std::string_view, FrozenAttribute> attributes;
};

// Built once from RealisticManager(tracking) (every name it knows and every
// shape name) and kept; aborts if an answer differs from the manager's.
const FrozenProbe& Frozen(Tracking tracking);

inline bool ProbeIsEnabled(const FrozenProbe& probe, std::string_view name) {
  const auto it = probe.features.find(name);
  return it != probe.features.end() && it->second.enabled;
}

inline QVFeatureEnableStage::LifeCycleStage ProbeStage(const FrozenProbe& probe,
                                                       std::string_view name) {
  const auto it = probe.features.find(name);
  return it == probe.features.end() ? QVFeatureEnableStage::Disabled
                                    : it->second.stage;
}

inline void ProbeProperties(const FrozenProbe& probe, std::string_view name,
                            std::vector<FeatureProperty>& out) {
  out.clear();
  const auto it = probe.features.find(name);
  if (it != probe.features.end() && it->second.enabled) {
    out = it->second.properties;
  }
}

inline const FrozenAttribute* ProbeAttribute(const FrozenProbe& probe,
                                             std::string_view name) {
  const auto it = probe.attributes.find(name);
  return it == probe.attributes.end() ? nullptr : &it->second;
}

}  // namespace qv::bench

#endif  // QVFM_BENCH_FROZEN_PROBE_H_
