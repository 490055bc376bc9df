// The part of the usage ledger that no answer table holds: the unknown
// names asked for (the first kKeptUnknownNames distinct ones kept, as far
// as kNameBytes holds them; the next kCountedUnknownNames told apart by
// their hash and counted), and the names answered while no table entry
// held them (names only an override defines while feature tracking is on,
// every name on the map path). The marks of the names a table holds are
// the entries' own (AnswerEntry::answered).
//
// Every write happens under Lock(); the unknown names are read without it,
// so that a query of an unknown name the ledger knows takes no lock, and
// neither does one of a name it cannot note any more (both sets full). The
// unknown names live in one block reserved before the first is noted, at
// the latest when feature tracking ends (Reserve()), so that noting one
// afterwards allocates nothing, as the queries then do not.
#ifndef QVFM_MANAGER_USAGE_LEDGER_H_
#define QVFM_MANAGER_USAGE_LEDGER_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "manager/slot_probe.h"

namespace qv::detail {

class UsageLedger {
 public:
  static constexpr std::size_t kKeptUnknownNames = 1024;
  static constexpr std::size_t kNameBytes = 16 * 1024;
  static constexpr std::size_t kCountedUnknownNames = 2048;

  UsageLedger() = default;
  UsageLedger(const UsageLedger&) = delete;
  UsageLedger& operator=(const UsageLedger&) = delete;
  ~UsageLedger();

  std::mutex& Lock() { return lock_; }

  // Under Lock(): reserves the block of the unknown names, once; when
  // memory is exhausted the ledger notes no unknown name from then on.
  void Reserve() noexcept;

  // Any thread, no lock: whether a query of the unknown name `name` (hashed
  // with HashName) must take Lock() to note it: not when the ledger knows it
  // already, nor when it can note no more names.
  bool MayNoteUnknown(std::string_view name, std::uint32_t hash) const {
    if (full_.load(std::memory_order_acquire)) return false;
    // Acquire: pairs with the release that published the block.
    const Unknown* unknown = unknown_.load(std::memory_order_acquire);
    return unknown == nullptr || !unknown->Knows(name, hash);
  }

  // Under Lock(). Notes the unknown name; true when it is new to the ledger
  // (kept, or counted), false when it was noted before or cannot be.
  bool NoteUnknown(std::string_view name, std::uint32_t hash) noexcept;
  // Under Lock(), or while nothing notes. Whether NoteUnknown() noted it.
  bool KnowsUnknown(std::string_view name, std::uint32_t hash) const {
    const Unknown* unknown = unknown_.load(std::memory_order_acquire);
    return unknown != nullptr && unknown->Knows(name, hash);
  }

  // Under Lock(). Notes a name answered while no table entry held it; true
  // when it is new, false when it was noted before or memory ran out.
  bool NoteElsewhere(std::string_view name) noexcept;
  // Under Lock(), or while nothing notes.
  bool KnowsElsewhere(std::string_view name) const {
    return !elsewhere_.empty() && elsewhere_.count(name) != 0;
  }

  // Under Lock(): calls visit(name, hash) for each unknown name kept.
  template <class Visit>
  void ForEachKeptUnknown(Visit&& visit) const {
    const Unknown* unknown = unknown_.load(std::memory_order_relaxed);
    if (unknown == nullptr) return;
    for (std::size_t i = 0; i < unknown->keptCount; ++i) {
      visit(unknown->NameOf(unknown->kept[i]), unknown->kept[i].hash);
    }
  }
  // Under Lock(): how many distinct unknown names were counted, not kept.
  std::uint64_t DroppedUnknown() const {
    const Unknown* unknown = unknown_.load(std::memory_order_relaxed);
    return unknown == nullptr ? 0 : unknown->countedCount;
  }
  // Under Lock().
  const std::set<std::string, std::less<>>& AnsweredElsewhere() const {
    return elsewhere_;
  }

 private:
  static constexpr std::size_t kKeptSlots = 2 * kKeptUnknownNames;
  static constexpr std::size_t kCountedSlots = 2 * kCountedUnknownNames;

  struct Kept {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t hash = 0;
  };

  // The unknown names: kept names in `bytes`, found through `keptSlots`
  // (their index + 1, 0 when free); counted hashes in `counted` (0 when
  // free). Readers load the slots with acquire, writers store them with
  // release after what they refer to.
  struct Unknown {
    Unknown();
    std::string_view NameOf(const Kept& entry) const {
      return {bytes + entry.offset, entry.length};
    }
    bool Knows(std::string_view name, std::uint32_t hash) const;

    char bytes[kNameBytes];
    Kept kept[kKeptUnknownNames];
    std::atomic<std::uint16_t> keptSlots[kKeptSlots];
    std::atomic<std::uint32_t> counted[kCountedSlots];
    std::size_t bytesUsed = 0;     // under Lock()
    std::size_t keptCount = 0;     // under Lock()
    std::size_t countedCount = 0;  // under Lock()
  };

  static std::uint32_t CountedKey(std::uint32_t hash) {
    return hash == 0 ? 1 : hash;
  }

  std::mutex lock_;
  std::atomic<const Unknown*> unknown_{nullptr};
  std::unique_ptr<Unknown> storage_;
  // Set once no unknown name can be noted any more.
  std::atomic<bool> full_{false};
  std::set<std::string, std::less<>> elsewhere_;
};

}  // namespace qv::detail

#endif  // QVFM_MANAGER_USAGE_LEDGER_H_
