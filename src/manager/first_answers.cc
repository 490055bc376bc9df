// First answers: the usage ledger's marks and the observer told of each
// name's first answer.
//
// Which query is a name's first answer. While feature tracking is on, the
// first query of a name takes the locked path (RecordAndAnswer), which
// stores its verdict or records it; the lock-free queries that find that
// verdict afterwards are never first, and the recording query claims the
// first answer itself once it has released the feature lock. In a final
// table the entry's mark tells, and a name the table does not hold is
// unknown: the ledger's unknown names tell. The map path claims on every
// query (it runs only while no table could be built).
//
// Exactly once. Every claim is made under the ledger's lock, which reads
// the table published at that moment: a claim marks the current table's
// entry of the name, or else notes the name in the ledger. A table replaces
// another only under that lock too (UpdateAnswerTable() holds it to carry
// the marks over and publish), or in SetFeatureEnabled(), which runs alone.
// So each claim sees every claim before it, whichever table the query read,
// and exactly one claim of a name is the first.
//
// Cost. A query that finds its name answered reads one byte of the entry it
// has already loaded (or, for an unknown name once tracking has ended, probes
// the ledger's unknown names, which the probe of the table has hashed for)
// and writes nothing: the mark is stored once. The observer is read only by
// the first answer, after every lock is released.
#include <mutex>

#include "manager/feature_manager_impl.h"
#include "manager/first_answer_observer.h"
#include "manager/name_hash.h"

namespace qv {

namespace detail {
FirstAnswerObserver g_firstAnswerObserver;
}  // namespace detail

bool FeatureManagerImpl::ClaimFirstAnswer(std::string_view name,
                                          std::uint32_t hash, bool defined) {
  const std::lock_guard<std::mutex> lock(m_usage.Lock());
  if (const detail::FeatureAnswerTable* table = m_frozenAnswers.Table()) {
    if (const detail::AnswerEntry* entry = table->Find(name, hash)) {
      // Relaxed: the ledger's lock orders every load and store of the mark
      // that decides; lock-free readers need its value alone.
      if (entry->answered.load(std::memory_order_relaxed) != 0) return false;
      entry->answered.store(1, std::memory_order_relaxed);
      return true;
    }
  } else if (const detail::FeatureAnswerTable* withdrawn =
                 m_frozenAnswers.Withdrawn()) {
    // The map path: the marks of the table withdrawn still count.
    const detail::AnswerEntry* entry = withdrawn->Find(name, hash);
    if (entry != nullptr &&
        entry->answered.load(std::memory_order_relaxed) != 0) {
      return false;
    }
  }
  return defined ? m_usage.NoteElsewhere(name)
                 : m_usage.NoteUnknown(name, hash);
}

void FeatureManagerImpl::TellFirstAnswer(std::string_view name,
                                         const FeatureDetailData& detail) {
  const detail::FirstAnswerObserver observer = detail::g_firstAnswerObserver;
  if (observer.function != nullptr) {
    observer.function(observer.context, name.data(), name.size(), &detail);
  }
}

void FeatureManagerImpl::NoteEmptyName() {
  // Relaxed: the flag is a value of its own; the exchange decides.
  if (m_emptyNameAnswered.load(std::memory_order_relaxed) ||
      m_emptyNameAnswered.exchange(true, std::memory_order_relaxed)) {
    return;
  }
  TellFirstAnswer({}, detail::DetailWithout(FeatureReason::kEmptyName));
}

void FeatureManagerImpl::CarryAnswerMark(const detail::FeatureAnswerTable* from,
                                         const detail::AnswerEntry& entry) {
  // Relaxed: the entry's table is not published yet, or nothing reads it
  // (SetFeatureEnabled()); the ledger's lock orders the claims.
  if (entry.answered.load(std::memory_order_relaxed) != 0) return;
  bool answered = false;
  if (from != nullptr) {
    const detail::AnswerEntry* old = from->Find(entry.name, entry.hash);
    answered =
        old != nullptr && old->answered.load(std::memory_order_relaxed) != 0;
  }
  answered = answered || m_usage.KnowsElsewhere(entry.name) ||
             m_usage.KnowsUnknown(entry.hash);
  if (answered) entry.answered.store(1, std::memory_order_relaxed);
}

void FeatureManagerImpl::CarryAnswerMarks(
    const detail::FeatureAnswerTable* from,
    const detail::FeatureAnswerTable& to) {
  for (std::size_t i = 0; i < to.size(); ++i) CarryAnswerMark(from, to.at(i));
}

bool FeatureManagerImpl::IsDefined(std::string_view name) {
  if (m_runtimeFeatures.find(name) != m_runtimeFeatures.end() ||
      m_builtinFeatures.find(name) != m_builtinFeatures.end()) {
    return true;
  }
  std::unique_lock<std::mutex> lock(m_featureLock, std::defer_lock);
  if (m_trackFeatureQueries.load(std::memory_order_acquire)) lock.lock();
  return m_overrideFeatures.find(std::string(name)) != m_overrideFeatures.end();
}

}  // namespace qv
