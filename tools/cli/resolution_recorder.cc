/*
 * Turns the hooks of a feature resolution into a list of steps in call order, and keeps the final
 * source and answer beside that list. Ancestor steps hold only a path length, since their paths
 * share one string. Nothing here clears the list or that string, so a recorder serves the
 * resolution of a single name.
 */
#include "cli/resolution_recorder.h"

namespace qvfm_tool {

namespace {

ResolutionStep MakeStep(ResolutionStep::Kind kind) {
  ResolutionStep step;
  step.kind = kind;
  return step;
}

// Fills in what a searched map held: nothing, or a stage and whether it
// passes the library's stage test.
void SetStage(ResolutionStep& step, const qv::QVFeatureEnableStage* stage) {
  // The stage stays empty, which tells a map without an entry from one whose stage fails the test.
  if (stage == nullptr) return;
  step.stage = stage->getStage();
  step.stageEnabled = static_cast<bool>(*stage);
}

}  // namespace

void ResolutionRecorder::OnTracking(bool recorded) {
  ResolutionStep step = MakeStep(ResolutionStep::Kind::kTracking);
  step.flag = recorded;
  steps_.push_back(std::move(step));
}

void ResolutionRecorder::OnOverride(bool found, bool value) {
  ResolutionStep step = MakeStep(ResolutionStep::Kind::kOverride);
  step.flag = found;
  step.value = value;
  steps_.push_back(std::move(step));
}

void ResolutionRecorder::OnAncestor(qv::detail::DocumentMap map,
                                    std::string_view path,
                                    const qv::QVFeatureEnableStage* stage) {
  ResolutionStep step = MakeStep(ResolutionStep::Kind::kAncestor);
  step.map = map;
  step.pathLength = path.size();
  // Only the bytes beyond those held: each ancestor extends the last.
  if (path.size() > ancestors_.size()) {
    // After a path of 3 bytes, one of 7 appends bytes 3 to 6. The earlier step still reads its own
    // first 3 bytes through PathOf.
    ancestors_.append(path.substr(ancestors_.size()));
  }
  SetStage(step, stage);
  steps_.push_back(std::move(step));
}

void ResolutionRecorder::OnConfigurable(bool marked) {
  ResolutionStep step = MakeStep(ResolutionStep::Kind::kConfigurable);
  step.flag = marked;
  steps_.push_back(std::move(step));
}

void ResolutionRecorder::OnEntry(qv::detail::DocumentMap map,
                                 const qv::QVFeatureEnableStage* stage) {
  ResolutionStep step = MakeStep(ResolutionStep::Kind::kEntry);
  step.map = map;
  SetStage(step, stage);
  steps_.push_back(std::move(step));
}

void ResolutionRecorder::OnDecision(qv::detail::FeatureSource source,
                                    bool answer) {
  source_ = source;
  answer_ = answer;
  // Tells a reported answer of false from the initial false.
  decided_ = true;
}

}  // namespace qvfm_tool
