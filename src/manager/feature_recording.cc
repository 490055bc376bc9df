// The recording of feature queries: while feature tracking is on, the first
// query of a name records it under m_featureLock, together with the search
// of the override map, so that no later push changes the answer it gave.
#include <mutex>
#include <string>

#include "manager/feature_manager_impl.h"

namespace qv {

// Records `name` while tracking is on and calls then(recorded) in the same
// critical section; once tracking has ended the override map never changes
// again, and then(false) runs without the lock.
template <class Then>
auto FeatureManagerImpl::WhileRecording(const std::string& name, Then&& then)
    -> decltype(then(false)) {
  std::unique_lock<std::mutex> lock(m_featureLock, std::defer_lock);
  bool recorded = false;
  // Acquire: pairs with the release that ends tracking, so that a query
  // that sees it ended sees the final override map.
  if (m_trackFeatureQueries.load(std::memory_order_acquire)) {
    lock.lock();
    // Rechecked under the lock: a push may have ended tracking meanwhile, and
    // then the emptied set must stay empty. Relaxed: the lock orders it.
    recorded = m_trackFeatureQueries.load(std::memory_order_relaxed);
    if (recorded && m_queriedFeatures.find(name) == m_queriedFeatures.end()) {
      m_queriedFeatures.insert(name);
    }
  }
  return then(recorded);
}

std::optional<bool> FeatureManagerImpl::RecordAndFindOverride(
    const std::string& name, bool& recorded, std::string_view* key) {
  return WhileRecording(name, [&](bool wasRecorded) -> std::optional<bool> {
    recorded = wasRecorded;
    const auto it = m_overrideFeatures.find(name);
    if (it == m_overrideFeatures.end()) return std::nullopt;
    if (key != nullptr) *key = it->first;
    return it->second;
  });
}

detail::FullAnswer FeatureManagerImpl::RecordAndAnswer(
    std::string_view name, std::uint32_t hash,
    const detail::AnswerEntry* entry) {
  const std::string key(name);
  detail::OverrideVerdict verdict = detail::OverrideVerdict::kNone;
  const std::vector<FeatureProperty>* properties = nullptr;
  // The override's key, for the detail of a name without a table entry: it
  // stays in place, since the name is recorded or the map is final.
  std::string_view overrideKey;
  WhileRecording(key, [&](bool recorded) {
    const auto it = m_overrideFeatures.find(key);
    verdict = detail::VerdictOf(it == m_overrideFeatures.end() ? nullptr
                                                               : &it->second);
    if (it != m_overrideFeatures.end()) overrideKey = it->first;
    if (entry == nullptr) {
      const auto listed = m_featureProperties.find(name);
      if (listed != m_featureProperties.end()) properties = &listed->second;
    }
    // The name is recorded: no push can change its verdict any more, so the
    // lock-free queries that follow may answer from it.
    if (recorded)
      m_frozenAnswers.Record(entry, name, hash, verdict, properties);
  });
  detail::FullAnswer full;
  if (entry != nullptr) {
    full = {entry->Answer(verdict), entry->Detail(verdict)};
  } else {
    // No document map holds the name: only an override can decide.
    full.answer = detail::AnswerOf(verdict, false, false,
                                   QVFeatureEnableStage::Disabled, properties);
    full.detail = detail::DetailOf(
        full.answer, verdict, FeatureReason::kUnknownName, {}, overrideKey);
  }
  const bool defined =
      entry != nullptr || verdict != detail::OverrideVerdict::kNone;
  m_firstQueryWatch.Report(name, full.answer.enabled, defined);
  // After the feature lock: the observer is told outside every lock.
  if (ClaimFirstAnswer(name, hash, defined)) TellFirstAnswer(name, full.detail);
  return full;
}

}  // namespace qv
