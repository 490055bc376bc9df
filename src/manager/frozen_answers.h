// The lock-free layer of the feature manager: the frozen answer table
// (answer_table.h), the recorded answers, the frozen attribute table
// (attribute_table.h), and how each is published to the queries, which read
// them without a lock.
//
// Thread safety
// -------------
// Writers. Every write below is made by one of these, never two at once:
//  (W1) construction builds and publishes the first answer table; nothing
//       else runs yet.
//  (W2) the first query of a name while feature tracking is on (the locked
//       path, FeatureManagerImpl::RecordAndAnswer) stores the name's
//       override verdict in its table entry, or adds the name to the
//       recorded answers, while it holds the feature lock. Such queries are
//       therefore serialised with each other and with the pushes.
//  (W3) FeatureManagerImpl::UpdateAnswerTable(), after every push (on the
//       pushing thread, outside the feature lock, under the table lock,
//       which serialises W3 with itself): once tracking has ended it
//       publishes a frozen copy of the table with every verdict folded in,
//       and when no table is published (memory ran out in W4) it builds one
//       again. The first W3 to see tracking ended freezes; later ones find
//       the table final and do nothing. No verdict store (W2) can follow the
//       freeze: W2 stores only while it holds the feature lock and sees
//       tracking on, and the push cleared the flag under the lock before
//       W3 reads it. A query that recorded its name before took the lock
//       before the push did, so its store happened before the freeze reads
//       the table. A table built again while tracking is on knows no
//       verdict yet, and W2 fills it in as it does at construction (no W2
//       holds an entry of a withdrawn table: W4 runs alone).
//  (W4) SetFeatureEnabled() patches the current table in place or publishes
//       a larger one, or withdraws the table when memory runs out, and then
//       runs W3. The host runs it alone (see qv/feature_manager.h), so it
//       races with no reader and no writer.
//  (W5) the one attribute push that ends attribute tracking builds and
//       publishes the frozen attribute table, once, after it released the
//       attribute lock (as W3, for attributes).
// W3 and W5 may run at the same time: they write different objects.
//
// Readers. Any number of queries on any threads, without a lock, while the
// manager lives. A reader loads the published pointer once per query and
// reads only what that pointer reaches.
//
// Invariants:
//  (1) A table, a slot array or a recorded name is complete before it is
//      published (release store of its pointer; readers load it with
//      acquire), and every one ever published stays alive until the manager
//      is destroyed, or for a table until SetFeatureEnabled() (W4), which
//      no reader overlaps, replaces it: a reader never sees one freed,
//      however late it looks.
//  (2) After publication, nothing in an answer table changes but the
//      entries' override verdicts (W2, each from kUnknown to its final
//      value, once), except by SetFeatureEnabled() (W4), which no reader
//      overlaps. A final table (IsFinal()) changes only by W4.
//  (3) A verdict, once known, never changes while the manager lives: the
//      name is recorded, and no push changes the override of a recorded
//      name; after tracking ended the override map never changes at all.
//  (4) A recorded name, once added, is never removed or changed, and no
//      name is added twice.
#ifndef QVFM_MANAGER_FROZEN_ANSWERS_H_
#define QVFM_MANAGER_FROZEN_ANSWERS_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "manager/answer_table.h"
#include "manager/attribute_table.h"
#include "manager/feature_answer.h"
#include "manager/feature_rules.h"
#include "manager/name_hash.h"
#include "manager/slot_probe.h"

namespace qv::detail {

// A name recorded while feature tracking is on that no document map holds
// (an unknown name, a name only an override knows), with its verdict.
struct RecordedName {
  std::string name;
  std::uint32_t hash = 0;
  OverrideVerdict verdict = OverrideVerdict::kNone;
  const std::vector<FeatureProperty>* properties = nullptr;

  // No document map holds the name: only an override can enable it.
  FeatureAnswer Answer() const {
    return AnswerOf(verdict, false, false, QVFeatureEnableStage::Disabled,
                    properties);
  }
  // The answer with its reason: the override's, or no source knows it.
  FeatureDetailData Detail() const {
    return DetailOf(Answer(), verdict, FeatureReason::kUnknownName, {}, name);
  }
};

// What a query hands out, from a table entry or a recorded name: the three
// answers (FeatureAnswer) or the answer with its reason (FeatureDetailData).
inline void Take(const AnswerEntry& entry, OverrideVerdict known,
                 FeatureAnswer& out) {
  out = entry.Answer(known);
}
inline void Take(const AnswerEntry& entry, OverrideVerdict known,
                 FeatureDetailData& out) {
  out = entry.Detail(known);
}
inline void Take(const RecordedName& recorded, FeatureAnswer& out) {
  out = recorded.Answer();
}
inline void Take(const RecordedName& recorded, FeatureDetailData& out) {
  out = recorded.Detail();
}
// An answer of the locked path or of the map path, in both forms.
struct FullAnswer {
  FeatureAnswer answer;
  FeatureDetailData detail;
};
inline void Take(const FullAnswer& full, FeatureAnswer& out) {
  out = full.answer;
}
inline void Take(const FullAnswer& full, FeatureDetailData& out) {
  out = full.detail;
}
// ... for a name a final table does not hold: no source knows it.
inline void TakeUnknown(FeatureAnswer& out) { out = FeatureAnswer{}; }
inline void TakeUnknown(FeatureDetailData& out) {
  out = DetailWithout(FeatureReason::kUnknownName);
}

// The recorded names no table entry holds, found without a lock. Added to
// by W2 only; the slot array is replaced by a larger one as it fills.
class RecordedAnswers {
 public:
  RecordedAnswers() = default;
  RecordedAnswers(const RecordedAnswers&) = delete;
  RecordedAnswers& operator=(const RecordedAnswers&) = delete;
  ~RecordedAnswers();

  // Any thread, no lock; null when `name` was not added.
  const RecordedName* Find(std::string_view name, std::uint32_t hash) const {
    // Acquire: pairs with the release in Add() that published the array,
    // whose slots were all initialised before.
    const Slots* slots = slots_.load(std::memory_order_acquire);
    if (slots == nullptr) return nullptr;
    const RecordedName* found = nullptr;
    ProbeSlots(hash, slots->mask, [&](std::size_t slot) {
      // Acquire: pairs with the release in Place(), so that a reader that
      // finds a name's pointer sees the whole name.
      found = slots->slots[slot].load(std::memory_order_acquire);
      return found == nullptr ||
             (found->hash == hash && SameName(found->name, name));
    });
    return found;
  }

  // Adds `name` unless present. W2 only (the feature lock serialises the
  // callers); readers may run meanwhile. Returns false, adding nothing, when
  // memory is exhausted: the name is then simply answered by the locked
  // path again.
  bool Add(std::string_view name, std::uint32_t hash, OverrideVerdict verdict,
           const std::vector<FeatureProperty>* properties) noexcept;

  // The names added, in the order they were; under the adders' lock.
  std::size_t size() const { return names_.size(); }
  const RecordedName& at(std::size_t i) const { return *names_[i]; }

 private:
  struct Slots {
    explicit Slots(std::size_t size);
    std::size_t mask;
    std::unique_ptr<std::atomic<const RecordedName*>[]> slots;
  };

  static void Place(Slots& slots, const RecordedName* entry);

  std::atomic<Slots*> slots_{nullptr};
  std::vector<std::unique_ptr<Slots>> arrays_;  // every array published
  std::vector<std::unique_ptr<RecordedName>> names_;
};

// The frozen answers of one manager: the published answer table, every
// table published before it, and the recorded answers.
class FrozenAnswers {
 public:
  FrozenAnswers() = default;
  FrozenAnswers(const FrozenAnswers&) = delete;
  FrozenAnswers& operator=(const FrozenAnswers&) = delete;
  ~FrozenAnswers();

  // --- Readers: any thread, no lock.

  // The table queries probe, or null: then the maps answer.
  const FeatureAnswerTable* Table() const {
    // Acquire: pairs with the release in Publish(), so that the table and
    // everything it refers to are seen complete (invariant 1).
    return current_.load(std::memory_order_acquire);
  }

  // What Find() knows of a name.
  enum class Found {
    kAnswered,    // the answer is final and the name has been answered
    kUnanswered,  // the answer is final, but it may be the name's first
    kUndecided,   // the locked path must decide (the verdict is not known)
  };

  // The answer the frozen answers hold for `name` (hashed with HashName)
  // in `table` (from Table()), with `entry` the name's table entry or null.
  // `answer` (a FeatureAnswer or a FeatureDetailData, see Take()) is set
  // unless kUndecided. In a table that is not final, a known verdict was
  // stored by the name's first, locked query, which claims the first answer
  // itself: such names are kAnswered. A final table tells from the entry's
  // mark; a name it does not hold is kUnanswered, and the unknown names of
  // the usage ledger tell the rest.
  template <class Answer>
  Found Find(const FeatureAnswerTable& table, std::string_view name,
             std::uint32_t hash, Answer& answer,
             const AnswerEntry*& entry) const {
    entry = table.Find(name, hash);
    if (table.IsFinal()) {
      if (entry == nullptr) {
        TakeUnknown(answer);
        return Found::kUnanswered;
      }
      // Relaxed: in a final table every verdict was stored before the table
      // was published, and Table()'s acquire made it visible. The mark is a
      // value of its own: a stale 0 only sends the query to the ledger's
      // lock, which reads it again.
      Take(*entry, entry->verdict.load(std::memory_order_relaxed), answer);
      return entry->answered.load(std::memory_order_relaxed) != 0
                 ? Found::kAnswered
                 : Found::kUnanswered;
    }
    if (entry != nullptr) {
      // Relaxed: the verdict is a value of its own (kUnknown or final,
      // invariant 3), and the entry's other fields came with the table
      // through Table()'s acquire; nothing else is read on its account.
      const OverrideVerdict verdict =
          entry->verdict.load(std::memory_order_relaxed);
      if (verdict == OverrideVerdict::kUnknown) return Found::kUndecided;
      Take(*entry, verdict, answer);
      return Found::kAnswered;
    }
    if (const RecordedName* recorded = recorded_.Find(name, hash)) {
      Take(*recorded, answer);
      return Found::kAnswered;
    }
    return Found::kUndecided;
  }

  // --- Writers (see the top of this file).

  // W2, under the feature lock: keeps the final verdict of a recorded name,
  // in its entry of the current table or, without one, among the recorded
  // answers. Never fails: without memory the name is answered by the locked
  // path again.
  void Record(const AnswerEntry* entry, std::string_view name,
              std::uint32_t hash, OverrideVerdict verdict,
              const std::vector<FeatureProperty>* properties) noexcept;

  // W4, by SetFeatureEnabled() alone: the current table, to patch in place.
  FeatureAnswerTable* TableForWriter() {
    // Relaxed: the only writer that runs concurrently with another (W3
    // against W2) never calls this; SetFeatureEnabled() runs alone, after
    // whatever the host did to keep it alone.
    return current_.load(std::memory_order_relaxed);
  }
  // The recorded answers, for W4's patch (new entries take their verdicts).
  const RecordedAnswers& Recorded() const { return recorded_; }

  // W1, W3, W4: publishes `table` (null: queries take the map path); the
  // one it replaces stays alive until destruction. Throws std::bad_alloc
  // before publishing.
  void Publish(std::unique_ptr<FeatureAnswerTable> table);
  // W4: publishes `table` in place of the current one and frees every
  // table kept before. The host runs SetFeatureEnabled() alone, so no query
  // is reading any of them; only the table a freeze replaces (W3) can have
  // readers, and only while that push runs. Throws std::bad_alloc before
  // publishing.
  void Replace(std::unique_ptr<FeatureAnswerTable> table);
  // The bytes of every table kept, the published one included.
  std::size_t KeptBytes() const {
    std::size_t bytes = 0;
    for (const auto& table : kept_) bytes += table->ByteSize();
    return bytes;
  }
  // W4: queries take the map path from now on; never fails. The table
  // withdrawn stays kept, so that the table built again takes its marks of
  // answered names (Withdrawn()).
  void Withdraw() {
    if (FeatureAnswerTable* table = current_.load(std::memory_order_relaxed)) {
      withdrawn_ = table;
    }
    // Relaxed: a null pointer publishes nothing, and no reader overlaps W4.
    current_.store(nullptr, std::memory_order_relaxed);
  }
  // The table last withdrawn, while no other has been published; else null.
  const FeatureAnswerTable* Withdrawn() const { return withdrawn_; }

 private:
  std::atomic<FeatureAnswerTable*> current_{nullptr};
  const FeatureAnswerTable* withdrawn_ = nullptr;  // W3 and W4 only
  std::vector<std::unique_ptr<FeatureAnswerTable>> kept_;
  RecordedAnswers recorded_;
};

// The frozen attribute table, published once by W5.
class FrozenAttributes {
 public:
  // Any thread, no lock; null until attribute tracking has ended (and when
  // the table could not be built: the lookups then keep taking the lock).
  const AttributeTable* Table() const {
    // Acquire: pairs with the release in Publish().
    return current_.load(std::memory_order_acquire);
  }
  // W5 only, once. Never fails.
  void Publish(std::unique_ptr<AttributeTable> table) noexcept {
    storage_ = std::move(table);
    // Release: the table is complete before a lookup can find it.
    current_.store(storage_.get(), std::memory_order_release);
  }

 private:
  std::atomic<const AttributeTable*> current_{nullptr};
  std::unique_ptr<AttributeTable> storage_;
};

}  // namespace qv::detail

#endif  // QVFM_MANAGER_FROZEN_ANSWERS_H_
