// The feature queries and SetFeatureEnabled().
#include <mutex>

#include "manager/answer_generation.h"
#include "manager/feature_manager_impl.h"

namespace qv {

std::optional<bool> FeatureManagerImpl::RecordAndFindOverride(
    const std::string& name, bool& recorded) {
  // Once tracking has ended the override map never changes again and is
  // read without the lock.
  std::unique_lock<std::mutex> lock(m_featureLock, std::defer_lock);
  recorded = false;
  if (m_trackFeatureQueries.load(std::memory_order_acquire)) {
    lock.lock();
    // Rechecked under the lock: a push may have ended tracking meanwhile, and
    // then the emptied set must stay empty.
    recorded = m_trackFeatureQueries.load(std::memory_order_relaxed);
    if (recorded && m_queriedFeatures.find(name) == m_queriedFeatures.end()) {
      m_queriedFeatures.insert(name);
    }
  }
  const auto it = m_overrideFeatures.find(name);
  if (it == m_overrideFeatures.end()) return std::nullopt;
  return it->second;
}

namespace {

// The answer a resolution decided on, beside the stage it reports.
struct DecisionObserver : detail::NoResolutionObserver {
  void OnDecision(detail::FeatureSource /*source*/, bool answer) {
    enabled = answer;
  }
  bool enabled = false;
};

}  // namespace

detail::FeatureAnswer FeatureManagerImpl::AnswerByMaps(
    const std::string& name) {
  DecisionObserver seen;
  detail::FeatureAnswer answer;
  answer.stage = ResolveFeatureStage(name, seen);
  answer.enabled = seen.enabled;
  if (!answer.enabled) return answer;
  const auto it = m_featureProperties.find(name);
  if (it != m_featureProperties.end()) answer.properties = &it->second;
  return answer;
}

void FeatureManagerImpl::GetAllFeatureNames(std::set<std::string>& out) {
  for (const auto& entry : m_builtinFeatures) out.insert(entry.first);
  for (const auto& entry : m_runtimeFeatures) out.insert(entry.first);
  std::unique_lock<std::mutex> lock(m_featureLock, std::defer_lock);
  if (m_trackFeatureQueries.load(std::memory_order_acquire)) lock.lock();
  for (const auto& entry : m_overrideFeatures) out.insert(entry.first);
}

void FeatureManagerImpl::SetFeatureEnabled(const std::string& name,
                                           bool enabled) {
  EnableFeature(name, enabled);
}

void FeatureManagerImpl::EnableFeature(std::string_view name, bool enabled) {
  // Handles drop their cached answers, also when a write below fails, and
  // the answer table follows the runtime map (or is withdrawn).
  struct Refresh {
    FeatureManagerImpl& manager;
    std::string_view name;
    bool enabled;
    bool written = false;
    ~Refresh() {
      if (written) {
        manager.PatchAnswerTable(name, enabled);
      } else {
        manager.m_answerTables.Withdraw();
      }
      detail::AdvanceAnswerGeneration();
    }
  } refresh{*this, name, enabled};
  const QVFeatureEnableStage stage(enabled);
  const auto written = m_runtimeFeatures.find(name);
  if (written != m_runtimeFeatures.end()) {
    written->second = stage;
  } else {
    m_runtimeFeatures.emplace(std::string(name), stage);
  }
  if (!enabled) {
    refresh.written = true;
    return;
  }
  // Enabling lifts every block an ancestor would put on the name.
  detail::ForEachAncestorPath(name, [this](std::string_view ancestor) {
    const auto it = m_runtimeFeatures.find(ancestor);
    if (it != m_runtimeFeatures.end()) {
      it->second = QVFeatureEnableStage(true);
    } else {
      m_runtimeFeatures.emplace(std::string(ancestor),
                                QVFeatureEnableStage(true));
    }
    return true;
  });
  refresh.written = true;
}

}  // namespace qv
