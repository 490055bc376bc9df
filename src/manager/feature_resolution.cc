// The feature queries and SetFeatureEnabled().
#include <mutex>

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

bool FeatureManagerImpl::IsFeatureEnabled(const std::string& name) {
  detail::NoResolutionObserver observer;
  return ResolveFeature(name, observer);
}

namespace {

// Keeps what the resolution already found out about the two sources the
// stage depends on, so that GetFeatureStage() searches neither again: the
// override verdict cannot change afterwards (the name is recorded, or the
// override map is final), and the runtime entry was found when the runtime
// lookup ran.
struct StageObserver : detail::NoResolutionObserver {
  void OnOverride(bool found, bool /*value*/) { overridden = found; }
  void OnEntry(detail::DocumentMap map, const QVFeatureEnableStage* stage) {
    if (map != detail::DocumentMap::kRuntime) return;
    runtimeSearched = true;
    runtimeEntry = stage;
  }

  bool overridden = false;
  bool runtimeSearched = false;
  const QVFeatureEnableStage* runtimeEntry = nullptr;
};

}  // namespace

QVFeatureEnableStage::LifeCycleStage FeatureManagerImpl::GetFeatureStage(
    const std::string& name) {
  StageObserver seen;
  if (!ResolveFeature(name, seen)) return QVFeatureEnableStage::Disabled;
  // The runtime stage answers also for names not configurable in release;
  // the built-in stages are never consulted here.
  const QVFeatureEnableStage* runtime = seen.runtimeEntry;
  if (!seen.runtimeSearched) {
    const auto it = m_runtimeFeatures.find(name);
    if (it != m_runtimeFeatures.end()) runtime = &it->second;
  }
  if (runtime != nullptr) return runtime->getStage();
  // Enabled and not in the runtime map: an override of true decided.
  return seen.overridden ? QVFeatureEnableStage::Release
                         : QVFeatureEnableStage::Disabled;
}

void FeatureManagerImpl::GetFeatureProperties(
    const std::string& name, std::vector<FeatureProperty>& out) {
  out.clear();
  IFeatureManager& self = *this;
  if (!self.IsFeatureEnabled(name)) return;
  const auto it = m_featureProperties.find(name);
  if (it != m_featureProperties.end()) out = it->second;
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
  const QVFeatureEnableStage stage(enabled);
  m_runtimeFeatures.insert_or_assign(name, stage);
  if (!enabled) return;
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
}

}  // namespace qv
