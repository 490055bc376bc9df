// The feature queries: IsFeatureEnabled(), GetFeatureStage(),
// GetFeatureProperties() and GetAllFeatureNames(), answered from the frozen
// answer table, or by the resolution over the maps when there is none.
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
#include <set>
#include <string>

#include "manager/feature_manager_impl.h"
#include "manager/feature_resolution.h"
#include "manager/name_hash.h"

namespace qv {

detail::FeatureAnswer FeatureManagerImpl::AnswerFeature(std::string_view name) {
  if (name.empty()) {  // never recorded, never in a table
    NoteEmptyName();
    return {};
  }
  const detail::FeatureAnswerTable* table = m_frozenAnswers.Table();
  if (table == nullptr) {
    const detail::FeatureAnswer answer = AnswerByMaps(std::string(name));
    NoteAnswer(name, detail::HashName(name), answer, nullptr,
               detail::OverrideVerdict::kNone, IsDefined(name));
    return answer;
  }
  const std::uint32_t hash = detail::HashName(name);
  detail::FeatureAnswer answer;
  const detail::AnswerEntry* entry = nullptr;
  switch (m_frozenAnswers.Find(*table, name, hash, answer, entry)) {
    case detail::FrozenAnswers::Found::kAnswered:
      return answer;
    case detail::FrozenAnswers::Found::kUnanswered:
      // A final table: the first answer, unless the ledger knows this
      // unknown name already or can note no more.
      if (entry != nullptr || m_usage.MayNoteUnknown(name, hash)) {
        NoteAnswer(name, hash, answer, entry,
                   entry == nullptr
                       ? detail::OverrideVerdict::kNone
                       : entry->verdict.load(std::memory_order_relaxed),
                   entry != nullptr);
      }
      return answer;
    case detail::FrozenAnswers::Found::kUndecided:
      break;
  }
  return RecordAndAnswer(name, hash, entry);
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
  answer.stage = detail::ResolveFeatureStage(*this, name, seen);
  answer.enabled = seen.enabled;
  if (!answer.enabled) return answer;
  const auto it = m_featureProperties.find(name);
  if (it != m_featureProperties.end()) answer.properties = &it->second;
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

void FeatureManagerImpl::GetAllFeatureNames(std::set<std::string>& out) {
  for (const auto& entry : m_builtinFeatures) out.insert(entry.first);
  for (const auto& entry : m_runtimeFeatures) out.insert(entry.first);
  std::unique_lock<std::mutex> lock(m_featureLock, std::defer_lock);
  if (m_trackFeatureQueries.load(std::memory_order_acquire)) lock.lock();
  for (const auto& entry : m_overrideFeatures) out.insert(entry.first);
}

}  // namespace qv
