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
// is left as it was or withdrawn and the queries take the map searches of
// ResolveFeature(), which are always exact.
#include <mutex>
#include <new>
#include <string>

#include "manager/feature_manager_impl.h"
#include "manager/name_hash.h"

namespace qv {

detail::AnswerSources FeatureManagerImpl::AnswerSourcesOf() const {
  return {m_runtimeFeatures, m_builtinFeatures, m_configurableInRelease,
          m_featureProperties};
}

detail::FeatureAnswer FeatureManagerImpl::AnswerFeature(std::string_view name) {
  using detail::OverrideVerdict;
  if (name.empty()) return {};  // never recorded, never in a table
  const detail::FeatureAnswerTable* table = m_answerTables.Current();
  if (table == nullptr) return AnswerByMaps(std::string(name));
  const std::uint32_t hash = detail::HashName(name);
  const detail::AnswerEntry* entry = table->Find(name, hash);
  if (table->IsFinal()) {
    if (entry == nullptr) return {};
    return entry->Answer(entry->verdict.load(std::memory_order_relaxed));
  }
  if (entry != nullptr) {
    const OverrideVerdict verdict =
        entry->verdict.load(std::memory_order_acquire);
    if (verdict != OverrideVerdict::kUnknown) return entry->Answer(verdict);
  } else if (const detail::RecordedName* recorded =
                 m_recordedAnswers.Find(name, hash)) {
    return recorded->Answer();
  }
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
      if (entry != nullptr) {
        entry->verdict.store(verdict, std::memory_order_release);
      } else {
        m_recordedAnswers.Add(name, hash, verdict, properties);
      }
    }
  }
  detail::FeatureAnswer answer;
  if (entry != nullptr) {
    answer = entry->Answer(verdict);
  } else {
    detail::RecordedName recordedName;
    recordedName.verdict = verdict;
    recordedName.properties = properties;
    answer = recordedName.Answer();
  }
  m_firstQueryWatch.Report(
      name, answer.enabled,
      entry != nullptr || verdict != detail::OverrideVerdict::kNone);
  return answer;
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
  FeaturePropertiesOf(name, out);
}

void FeatureManagerImpl::FeaturePropertiesOf(
    std::string_view name, std::vector<FeatureProperty>& out) {
  out.clear();
  const detail::FeatureAnswer answer = AnswerFeature(name);
  if (answer.enabled && answer.properties != nullptr) out = *answer.properties;
}

// Memory exhaustion here fails the construction, as it does anywhere else
// in it: InitFeatureManager() then reports kStatusFailure.
void FeatureManagerImpl::BuildAnswerTable() {
  m_answerTables.Publish(detail::FeatureAnswerTable::Build(AnswerSourcesOf()));
}

void FeatureManagerImpl::FreezeAnswerTable() noexcept {
  const detail::FeatureAnswerTable* table = m_answerTables.Current();
  if (table == nullptr || table->IsFinal()) return;
  // A watched manager keeps the locked path for names not queried yet, so
  // that the watch still sees their first queries.
  if (m_firstQueryWatch.hook != nullptr) return;
  try {
    m_answerTables.Publish(detail::FeatureAnswerTable::Freeze(
        *table, m_overrideFeatures, m_featureProperties));
  } catch (const std::bad_alloc&) {
    // The table of recorded verdicts stays: its recorded answers are still
    // final, and every other query takes the map path.
  }
}

void FeatureManagerImpl::PatchAnswerTable(std::string_view name,
                                          bool enabled) noexcept {
  detail::FeatureAnswerTable* table = m_answerTables.CurrentForWriter();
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
        changed, AnswerSourcesOf(), isFinal ? &m_overrideFeatures : nullptr,
        isFinal ? nullptr : &m_recordedAnswers);
    if (grown != nullptr) m_answerTables.Publish(std::move(grown));
  } catch (const std::bad_alloc&) {
    m_answerTables.Withdraw();  // half patched: the maps answer from now on
  }
}

}  // namespace qv
