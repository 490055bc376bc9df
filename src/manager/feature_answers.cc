// The feature queries answered from the frozen answer table.
//
// What is frozen when:
//  - at construction, the answer of the documents for every name a document
//    map holds (answer_table.cc argues why the table is exact);
//  - while feature tracking is on, the override verdict of each name once
//    its first query has recorded it under m_featureLock: no push may change
//    the override of a recorded name, so from then on its answer is final
//    and is read without the lock, with acquire ordering against the
//    release that published the verdict;
//  - once tracking has ended, every verdict: the push that ended it folds
//    the final override map into a new table and publishes it.
// SetFeatureEnabled() (never concurrent with anything) patches the table in
// place. When memory runs out in a push or in SetFeatureEnabled(), the table
// is left as it was or withdrawn and the queries take the resolution over
// the maps (feature_resolution.h), which is always exact. frozen_answers.h
// argues why the lock-free reads are safe.
#include <mutex>
#include <new>
#include <string>

#include "manager/feature_manager_impl.h"
#include "manager/feature_path.h"
#include "manager/name_hash.h"

namespace qv {

detail::AnswerSources FeatureManagerImpl::DocumentMaps() const {
  return {m_runtimeFeatures, m_builtinFeatures, m_configurableInRelease,
          m_featureProperties};
}

detail::FeatureAnswer FeatureManagerImpl::AnswerFeature(std::string_view name) {
  if (name.empty()) return {};  // never recorded, never in a table
  const detail::FeatureAnswerTable* table = m_frozenAnswers.Table();
  if (table == nullptr) return AnswerByMaps(std::string(name));
  const std::uint32_t hash = detail::HashName(name);
  detail::FeatureAnswer answer;
  const detail::AnswerEntry* entry = nullptr;
  if (m_frozenAnswers.Find(*table, name, hash, answer, entry)) return answer;
  return RecordAndAnswer(name, hash, entry);
}

detail::FeatureAnswer FeatureManagerImpl::RecordAndAnswer(
    std::string_view name, std::uint32_t hash,
    const detail::AnswerEntry* entry) {
  const std::string key(name);
  detail::OverrideVerdict verdict;
  const std::vector<FeatureProperty>* properties = nullptr;
  {
    // As RecordAndFindOverride(): once tracking has ended the override map
    // is final and read without the lock.
    std::unique_lock<std::mutex> lock(m_featureLock, std::defer_lock);
    bool recorded = false;
    if (m_trackFeatureQueries.load(std::memory_order_acquire)) {
      lock.lock();
      recorded = m_trackFeatureQueries.load(std::memory_order_relaxed);
      if (recorded && m_queriedFeatures.find(key) == m_queriedFeatures.end()) {
        m_queriedFeatures.insert(key);
      }
    }
    const auto it = m_overrideFeatures.find(key);
    verdict = detail::VerdictOf(it == m_overrideFeatures.end() ? nullptr
                                                               : &it->second);
    if (entry == nullptr) {
      const auto listed = m_featureProperties.find(name);
      if (listed != m_featureProperties.end()) properties = &listed->second;
    }
    if (recorded) {
      // The name is recorded: no push can change its verdict any more.
      m_frozenAnswers.Record(entry, name, hash, verdict, properties);
    }
  }
  if (entry != nullptr) return entry->Answer(verdict);
  return detail::AnswerOf(verdict, false, nullptr, properties);
}

bool FeatureManagerImpl::IsFeatureEnabled(const std::string& name) {
  return AnswerFeature(name).enabled;
}

QVFeatureEnableStage::LifeCycleStage FeatureManagerImpl::GetFeatureStage(
    const std::string& name) {
  return AnswerFeature(name).stage;
}

void FeatureManagerImpl::GetFeatureProperties(
    const std::string& name, std::vector<FeatureProperty>& out) {
  out.clear();
  const detail::FeatureAnswer answer = AnswerFeature(name);
  if (answer.enabled && answer.properties != nullptr) out = *answer.properties;
}

// Memory exhaustion here fails the construction, as it does anywhere else
// in it: InitFeatureManager() then reports kStatusFailure.
void FeatureManagerImpl::BuildAnswerTable() {
  m_frozenAnswers.Publish(detail::FeatureAnswerTable::Build(DocumentMaps()));
}

void FeatureManagerImpl::FreezeAnswerTable() noexcept {
  const detail::FeatureAnswerTable* table = m_frozenAnswers.Table();
  if (table == nullptr || table->IsFinal()) return;
  try {
    m_frozenAnswers.Publish(detail::FeatureAnswerTable::Freeze(
        *table, m_overrideFeatures, m_featureProperties));
  } catch (const std::bad_alloc&) {
    // The table of recorded verdicts stays: its recorded answers are still
    // final, and every other query takes the map path.
  }
}

void FeatureManagerImpl::PatchAnswerTable(const std::string& name,
                                          bool enabled) noexcept {
  detail::FeatureAnswerTable* table = m_frozenAnswers.TableForWriter();
  if (table == nullptr) return;
  try {
    std::vector<std::string_view> changed;
    const auto written = m_runtimeFeatures.find(name);
    if (written != m_runtimeFeatures.end()) changed.push_back(written->first);
    if (enabled) {
      detail::ForEachAncestorPath(name, [&](std::string_view ancestor) {
        const auto it = m_runtimeFeatures.find(ancestor);
        if (it != m_runtimeFeatures.end()) changed.push_back(it->first);
        return true;
      });
    }
    const bool isFinal = table->IsFinal();
    std::unique_ptr<detail::FeatureAnswerTable> grown = table->Patch(
        changed, DocumentMaps(), isFinal ? &m_overrideFeatures : nullptr,
        isFinal ? nullptr : &m_frozenAnswers.Recorded());
    if (grown != nullptr) m_frozenAnswers.Publish(std::move(grown));
  } catch (const std::bad_alloc&) {
    m_frozenAnswers.Withdraw();  // half patched: the maps answer from now on
  }
}

}  // namespace qv
