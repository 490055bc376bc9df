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

QVFeatureEnableStage::LifeCycleStage FeatureManagerImpl::GetFeatureStage(
    const std::string& name) {
  detail::NoResolutionObserver observer;
  return ResolveFeatureStage(name, observer);
}

void FeatureManagerImpl::GetFeatureProperties(
    const std::string& name, std::vector<FeatureProperty>& out) {
  detail::NoResolutionObserver observer;
  ResolveFeatureProperties(name, out, observer);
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
