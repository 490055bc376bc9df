// Remote override pushes and the sync state machine.
//
// While a kind's tracking is on, a push never changes the override of a name
// that was already asked for, so no push changes an answer handed out. The
// first push in a state other than LocalRead ends tracking for its kind;
// from then on its override map never changes and readers take no lock.
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

#include "manager/feature_manager_impl.h"
#include "manager/late_override.h"

namespace qv {

namespace {

// Removes every override whose name neither the pushed map holds nor was
// asked for: a Synced push is the complete remote state.
template <class Map, class Queried>
void DropStaleOverrides(Map& current, const Map& pushed,
                        const Queried& queried) {
  // Both maps are in key order: one pass over both finds what is still
  // pushed.
  auto next = pushed.begin();
  for (auto it = current.begin(); it != current.end();) {
    while (next != pushed.end() && next->first < it->first) ++next;
    const bool stillPushed = next != pushed.end() && next->first == it->first;
    if (!stillPushed && queried.count(it->first) == 0) {
      it = current.erase(it);
    } else {
      ++it;
    }
  }
}

// Sets the override of every pushed name that was not asked for. Both maps
// are in key order, so the search for each entry starts where the previous
// one ended: one pass over both instead of a search from the root per entry.
template <class Map, class Queried>
void MergeUnqueriedOverrides(Map& current, const Map& pushed,
                             const Queried& queried) {
  auto position = current.begin();
  for (const auto& entry : pushed) {
    if (queried.count(entry.first) != 0) continue;
    while (position != current.end() && position->first < entry.first)
      ++position;
    if (position != current.end() && position->first == entry.first) {
      position->second = entry.second;
    } else {
      position =
          std::next(current.emplace_hint(position, entry.first, entry.second));
    }
  }
}

}  // namespace

namespace detail {

// The report for a LocalRead push that comes after queries it can no longer
// change; empty when only exempt names were asked for.
std::string LateOverrideText(const std::unordered_set<std::string>& queried,
                             const std::unordered_set<std::string>& exempt) {
  std::string names;
  for (const std::string& name : queried) {
    if (exempt.count(name) != 0) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  if (names.empty()) return names;
  return "Override will not work for feature flag: " + names +
         ", add them to exception list if override not required";
}

}  // namespace detail

void FeatureManagerImpl::ApplyFeatureOverrides(FeatureOverrideMap& overrides,
                                               QVFMZephraSyncState state) {
  std::string lateOverride;
  {
    const std::lock_guard<std::mutex> lock(m_featureLock);
    if (!m_trackFeatureQueries.load(std::memory_order_relaxed)) return;
    if (state == LocalRead && !m_queriedFeatures.empty()) {
      lateOverride =
          detail::LateOverrideText(m_queriedFeatures, m_overrideExceptions);
    }
    if (m_queriedFeatures.empty() && m_overrideFeatures.empty()) {
      m_overrideFeatures.swap(overrides);  // taken over whole
    } else {
      if (state == Synced) {
        DropStaleOverrides(m_overrideFeatures, overrides, m_queriedFeatures);
      }
      MergeUnqueriedOverrides(m_overrideFeatures, overrides, m_queriedFeatures);
    }
    if (state == LocalRead) {
      m_localReadComplete.store(true, std::memory_order_release);
    } else {
      m_queriedFeatures.clear();
      // After the last change of m_overrideFeatures: a query that sees the
      // flag clear sees the final map.
      m_trackFeatureQueries.store(false, std::memory_order_release);
    }
  }
  // Raised only once every change is in force and the lock is released.
  if (!lateOverride.empty()) throw std::logic_error(lateOverride);
}

bool FeatureManagerImpl::ApplyAttributeOverrides(
    AttributeOverrideMap& overrides, QVFMZephraSyncState state) {
  const std::lock_guard<std::mutex> lock(m_attributeLock);
  if (!m_trackAttributeQueries.load(std::memory_order_relaxed)) return false;
  if (m_queriedAttributes.empty()) {
    // Nothing handed out yet: the push replaces every attribute override.
    m_overrideAttributes.swap(overrides);
    overrides.clear();
  } else if (state == Synced) {
    DropStaleOverrides(m_overrideAttributes, overrides, m_queriedAttributes);
    MergeUnqueriedOverrides(m_overrideAttributes, overrides,
                            m_queriedAttributes);
  }
  // With names recorded, LocalRead and the stopped states apply nothing.
  if (state == LocalRead) return false;
  m_queriedAttributes.clear();
  // After the last change of m_overrideAttributes.
  m_trackAttributeQueries.store(false, std::memory_order_release);
  // Still under the lock: a lookup that finds tracking ended finds the
  // table too (unless memory ran out building it).
  FreezeAttributeTable();
  return true;
}

void FeatureManagerImpl::UpdateAnswerTable() noexcept {
  const std::lock_guard<std::mutex> lock(m_tableLock);
  // Read under m_tableLock: a push that ends tracking after this load
  // updates the table again once this call has released the lock.
  const bool final = !m_trackFeatureQueries.load(std::memory_order_acquire);
  const detail::FeatureAnswerTable* table = m_frozenAnswers.Table();
  // A watched manager (a test scope's) is never frozen: names not queried
  // yet keep the locked path, so that the watch sees their first queries.
  const bool freeze = final && m_firstQueryWatch.hook == nullptr;
  if (final) {
    // The queries allocate nothing from now on, nor does noting the
    // unknown names they ask for.
    const std::lock_guard<std::mutex> ledger(m_usage.Lock());
    m_usage.Reserve();
  }
  if (table != nullptr && (table->IsFinal() || !freeze)) return;
  try {
    // The marks of answered names come from the table replaced, or from the
    // one withdrawn when there is none.
    const detail::FeatureAnswerTable* from =
        table != nullptr ? table : m_frozenAnswers.Withdrawn();
    std::unique_ptr<detail::FeatureAnswerTable> built;
    if (table == nullptr) {
      // Withdrawn when memory ran out: built again from the maps.
      built = detail::FeatureAnswerTable::Build(DocumentMaps());
      table = built.get();
    }
    if (freeze) {
      // The override map is final now (tracking has ended): folded in.
      built = detail::FeatureAnswerTable::Freeze(*table, m_overrideFeatures,
                                                 m_featureProperties);
    }
    // Under the ledger's lock, where first answers are claimed: no claim
    // falls between the carried marks and the publication.
    const std::lock_guard<std::mutex> ledger(m_usage.Lock());
    CarryAnswerMarks(from, *built);
    m_frozenAnswers.Publish(std::move(built));
  } catch (const std::bad_alloc&) {
    // The table stays as it was; the next push or SetFeatureEnabled() tries
    // again. Until then the answers come from the recorded verdicts and the
    // map path, which are exact too.
  }
}

int FeatureManagerImpl::SetOverrideFeatures(FeatureOverrideMap&& overrides,
                                            QVFMZephraSyncState state) {
  int status = kStatusSuccess;
  try {
    ApplyFeatureOverrides(overrides, state);
  } catch (...) {
    status = kStatusFailure;
  }
  // The push that ended tracking freezes the answer table, outside the
  // feature lock so that queries need not wait for it; a later push brings
  // back a table that running out of memory withdrew or left unfrozen.
  UpdateAnswerTable();
  return status;
}

int FeatureManagerImpl::SetOverrideAttributes(AttributeOverrideMap&& overrides,
                                              QVFMZephraSyncState state) {
  int status = kStatusSuccess;
  try {
    ApplyAttributeOverrides(overrides, state);
  } catch (...) {
    status = kStatusFailure;
  }
  UpdateAnswerTable();  // as after a feature push
  return status;
}

}  // namespace qv
