// The baselines of the query benchmarks: the searches that the resolution
// rules cannot avoid for a name, run on copies of a realistic manager's maps
// with nothing around them. A query of the library costs at least this
// much; the ratio of the two is the overhead of everything else it does.
#ifndef QVFM_BENCH_BARE_SEARCHES_H_
#define QVFM_BENCH_BARE_SEARCHES_H_

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "manager/feature_manager_impl.h"
#include "query_setup.h"

namespace qv::bench {

// A name whose ancestor paths were found beforehand, so that the bare
// searches leave the splitting of the name out. Plain names only (no
// leading or doubled "/"), which is what the shapes are.
class PlannedName {
 public:
  explicit PlannedName(std::string name);

  const std::string& name() const { return name_; }
  std::size_t AncestorCount() const { return ancestorLengths_.size(); }
  std::string_view Ancestor(std::size_t i) const {
    return std::string_view(name_).substr(0, ancestorLengths_[i]);
  }

 private:
  std::string name_;
  std::vector<std::size_t> ancestorLengths_;  // top-level first
};

// Copies of a realistic manager's maps, each an ordered container with
// std::less<> searched with string views, and the lock and record that a
// query takes while tracking is on.
struct BaselineMaps {
  explicit BaselineMaps(Tracking tracking);
  BaselineMaps(const BaselineMaps&) = delete;
  BaselineMaps& operator=(const BaselineMaps&) = delete;

  bool tracking;
  std::map<std::string, bool, std::less<>> overrides;
  FeatureStageMap runtime;
  FeaturePathSet configurable;
  FeatureStageMap builtin;
  FeaturePropertyMap properties;
  std::map<std::string, std::string, std::less<>> attributes;
  alignas(64) mutable std::mutex featureLock;
  std::unordered_set<std::string> recordedFeatures;
  alignas(64) mutable std::mutex attributeLock;
  std::unordered_set<std::string> recordedAttributes;
};

// Built once from RealisticManager(tracking); aborts if any bare answer
// differs from the manager's, so that a baseline never measures other work.
const BaselineMaps& Baseline(Tracking tracking);

// What the bare searches found for a feature name.
struct BareResolution {
  bool enabled = false;
  bool overridden = false;
  bool runtimeSearched = false;
  const QVFeatureEnableStage* runtimeEntry = nullptr;
};

// The override map (under featureLock, with a find in recordedFeatures,
// while tracking is on); then, for a name configurable in release, the
// runtime map and the runtime ancestors up to the first disabled one; else
// the built-in map and the built-in ancestors.
BareResolution BareIsFeatureEnabled(const BaselineMaps& maps,
                                    const PlannedName& name);
// The above, then the runtime map unless it was searched already. Nothing
// more is needed: the override verdict is known from the first search, and
// no push may change it for a name that was recorded.
QVFeatureEnableStage::LifeCycleStage BareGetFeatureStage(
    const BaselineMaps& maps, const PlannedName& name);
// Clearing `out`, the above, then the property map and the copy.
void BareGetFeatureProperties(const BaselineMaps& maps, const PlannedName& name,
                              std::vector<FeatureProperty>& out);

// attributeLock, a find in recordedAttributes while tracking is on, the
// attribute map, and the copy or the conversion the lookup requires (the
// conversion saves and restores errno, as std::stoi does).
std::string BareGetFeatureAttribute(const BaselineMaps& maps,
                                    const std::string& name,
                                    const std::string& defaultValue);
int BareGetFeatureAttributeInt(const BaselineMaps& maps,
                               const std::string& name, int defaultValue);
double BareGetFeatureAttributeDouble(const BaselineMaps& maps,
                                     const std::string& name,
                                     double defaultValue);

}  // namespace qv::bench

#endif  // QVFM_BENCH_BARE_SEARCHES_H_
