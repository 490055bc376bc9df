// An observer of the library's feature resolution that writes down every
// step, for `explain` and for the "source that decided" of other commands.
// It implements each hook that qv::detail::ResolveFeature() calls (see
// qv::detail::NoResolutionObserver), so the steps are those that
// IsFeatureEnabled() itself takes.
#ifndef QVFM_TOOLS_CLI_RESOLUTION_RECORDER_H_
#define QVFM_TOOLS_CLI_RESOLUTION_RECORDER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/feature_resolution.h"
#include "qv/feature_manager.h"

namespace qvfm_tool {

struct ResolutionStep {
  enum class Kind { kTracking, kOverride, kConfigurable, kEntry, kAncestor };
  Kind kind = Kind::kTracking;
  // kTracking: recorded; kOverride: found; kConfigurable: marked.
  bool flag = false;
  bool value = false;             // kOverride: the override's value
  qv::detail::DocumentMap map{};  // kEntry, kAncestor
  // kAncestor: the length of its path, which ResolutionRecorder::PathOf()
  // gives; each step's own copy would make a name of N components cost
  // N^2 bytes.
  std::size_t pathLength = 0;
  std::optional<qv::QVFeatureEnableStage::LifeCycleStage> stage;  // held
  // The held stage passes the library's stage test (Internal and up).
  bool stageEnabled = false;
};

class ResolutionRecorder {
 public:
  void OnTracking(bool recorded);
  void OnOverride(bool found, bool value);
  void OnAncestor(qv::detail::DocumentMap map, std::string_view path,
                  const qv::QVFeatureEnableStage* stage);
  void OnConfigurable(bool marked);
  void OnEntry(qv::detail::DocumentMap map,
               const qv::QVFeatureEnableStage* stage);
  void OnDecision(qv::detail::FeatureSource source, bool answer);

  const std::vector<ResolutionStep>& steps() const { return steps_; }
  // The path of a kAncestor step.
  std::string_view PathOf(const ResolutionStep& step) const {
    return std::string_view(ancestors_).substr(0, step.pathLength);
  }
  qv::detail::FeatureSource source() const { return source_; }
  bool answer() const { return answer_; }
  bool decided() const { return decided_; }

 private:
  std::vector<ResolutionStep> steps_;
  // Every ancestor the library reports is a prefix of the name's plain form
  // (ForEachAncestorPath), so one string holds them all: the longest seen.
  std::string ancestors_;
  qv::detail::FeatureSource source_ = qv::detail::FeatureSource::kNone;
  bool answer_ = false;
  bool decided_ = false;
};

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_RESOLUTION_RECORDER_H_
