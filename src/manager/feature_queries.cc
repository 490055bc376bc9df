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

namespace {

// The answers of the empty name, never recorded and never in a table.
void TakeEmptyName(detail::FeatureAnswer& out) { out = {}; }
void TakeEmptyName(FeatureDetailData& out) {
  out = detail::DetailWithout(FeatureReason::kEmptyName);
}

}  // namespace

// Always inlined into its two callers, so that each is the query's own
// code: AnswerFeature() returns its answer in registers, DetailFeature()
// writes the caller's fields once.
template <class Answer>
QVFM_RULE_INLINE Answer FeatureManagerImpl::Resolve(std::string_view name) {
  Answer answer;
  if (name.empty()) {
    NoteEmptyName();
    TakeEmptyName(answer);
    return answer;
  }
  const detail::FeatureAnswerTable* table = m_frozenAnswers.Table();
  if (table == nullptr) {
    const detail::FullAnswer full = AnswerByMaps(std::string(name));
    if (ClaimFirstAnswer(name, detail::HashName(name), IsDefined(name))) {
      TellFirstAnswer(name, full.detail);
    }
    detail::Take(full, answer);
    return answer;
  }
  const std::uint32_t hash = detail::HashName(name);
  const detail::AnswerEntry* entry = nullptr;
  switch (m_frozenAnswers.Find(*table, name, hash, answer, entry)) {
    case detail::FrozenAnswers::Found::kAnswered:
      return answer;
    case detail::FrozenAnswers::Found::kUnanswered:
      // A final table: the first answer, unless the ledger knows this
      // unknown name already or can note no more.
      if ((entry != nullptr || m_usage.MayNoteUnknown(hash)) &&
          ClaimFirstAnswer(name, hash, entry != nullptr)) {
        FeatureDetailData detail{};
        if (entry == nullptr) {
          detail::TakeUnknown(detail);
        } else {
          detail =
              entry->Detail(entry->verdict.load(std::memory_order_relaxed));
        }
        TellFirstAnswer(name, detail);
      }
      return answer;
    case detail::FrozenAnswers::Found::kUndecided:
      break;
  }
  detail::Take(RecordAndAnswer(name, hash, entry), answer);
  return answer;
}

detail::FeatureAnswer FeatureManagerImpl::AnswerFeature(std::string_view name) {
  return Resolve<detail::FeatureAnswer>(name);
}

void FeatureManagerImpl::DetailFeature(std::string_view name,
                                       FeatureDetailData& out) {
  out = Resolve<FeatureDetailData>(name);
}

detail::FullAnswer FeatureManagerImpl::AnswerByMaps(const std::string& name) {
  detail::NoResolutionObserver quiet;
  detail::Decision decision;
  std::string_view overrideKey;
  detail::FullAnswer full;
  detail::FeatureAnswer& answer = full.answer;
  answer.stage =
      detail::ResolveFeatureStage(*this, name, quiet, &decision, &overrideKey);
  answer.enabled = decision.enabled;
  if (answer.enabled) {
    const auto it = m_featureProperties.find(name);
    if (it != m_featureProperties.end()) answer.properties = &it->second;
  }
  // The manager's copy of the name, for the path that decided: the key of
  // the deciding map (only SetFeatureEnabled() changes the runtime map, and
  // it never runs beside a query).
  std::string_view key;
  const auto runtime = m_runtimeFeatures.find(name);
  const bool inRuntime = runtime != m_runtimeFeatures.end();
  if (decision.source == detail::FeatureSource::kRuntime) key = runtime->first;
  if (decision.source == detail::FeatureSource::kBuiltin) {
    key = m_builtinFeatures.find(name)->first;
  }
  const auto verdict = decision.source == detail::FeatureSource::kOverride
                           ? detail::VerdictOf(&decision.enabled)
                           : detail::OverrideVerdict::kNone;
  full.detail = detail::DetailOf(
      answer, verdict, detail::DocumentReason(decision, inRuntime),
      detail::DocumentDecidedBy(decision, key), overrideKey);
  return full;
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
