// The part of the usage ledger that no answer table holds: the unknown
// names asked for, told apart by their 32-bit hash (the first
// kKeptUnknownNames distinct ones kept by name, as far as kNameBytes holds
// them; the next kCountedUnknownNames only counted), and the names answered
// while no table entry held them (names only an override defines while feature
// tracking is on, every name on the map path). The marks of the names a table
// holds are the entries' own (AnswerEntry::answered).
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
  static constexpr std::size_t kNameBytes = std::size_t{16} * 1024;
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
  // One probe of an array of hashes: the queries of unknown names pay it
  // on every call once tracking has ended.
  bool MayNoteUnknown(std::uint32_t hash) const {
    // Acquire: pairs with the release that published the block, and with
    // the one that marked it full.
    const Unknown* unknown = unknown_.load(std::memory_order_acquire);
    if (unknown == nullptr) return !full_.load(std::memory_order_acquire);
    return !unknown->Knows(hash) && !full_.load(std::memory_order_acquire);
  }

  // Under Lock(). Notes the unknown name; true when it is new to the ledger
  // (kept, or counted), false when it was noted before or cannot be.
  bool NoteUnknown(std::string_view name, std::uint32_t hash) noexcept;
  // Under Lock(), or while nothing notes. Whether NoteUnknown() noted a
  // name of this hash.
  bool KnowsUnknown(std::uint32_t hash) const {
    const Unknown* unknown = unknown_.load(std::memory_order_acquire);
    return unknown != nullptr && unknown->Knows(hash);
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
    return unknown == nullptr ? 0 : unknown->hashCount - unknown->keptCount;
  }
  // Under Lock().
  const std::set<std::string, std::less<>>& AnsweredElsewhere() const {
    return elsewhere_;
  }

 private:
  // A power of two, at most three eighths full.
  static constexpr std::size_t kHashSlots = 8192;
  static_assert(8 * (kKeptUnknownNames + kCountedUnknownNames) <=
                3 * kHashSlots);

  struct Kept {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t hash = 0;
  };

  // The unknown names: the hash of each in `hashes` (0 when free, a hash of
  // 0 stored as 1), the kept ones' bytes in `bytes`. Readers load the
  // hashes without the lock; the writer stores each once.
  struct Unknown {
    Unknown();
    std::string_view NameOf(const Kept& entry) const {
      return {bytes + entry.offset, entry.length};
    }
    bool Knows(std::uint32_t hash) const;

    std::atomic<std::uint32_t> hashes[kHashSlots];
    char bytes[kNameBytes];
    Kept kept[kKeptUnknownNames];
    std::size_t bytesUsed = 0;  // under Lock()
    std::size_t keptCount = 0;  // under Lock()
    std::size_t hashCount = 0;  // under Lock()
  };

  static std::uint32_t HashKey(std::uint32_t hash) {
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
