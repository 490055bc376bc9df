// The writers of the usage ledger's unknown names and of the names answered
// elsewhere; usage_ledger.h says who calls them.
#include "manager/usage_ledger.h"

#include <cstring>
#include <new>

namespace qv::detail {

UsageLedger::~UsageLedger() = default;

UsageLedger::Unknown::Unknown() {
  // Relaxed: the block is published (release) only after this.
  for (auto& slot : keptSlots) slot.store(0, std::memory_order_relaxed);
  for (auto& slot : counted) slot.store(0, std::memory_order_relaxed);
}

bool UsageLedger::Unknown::Knows(std::string_view name,
                                 std::uint32_t hash) const {
  bool found = false;
  ProbeSlots(hash, kKeptSlots - 1, [&](std::size_t slot) {
    // Acquire: pairs with the release in NoteUnknown(), so that the entry
    // and its bytes are seen whole.
    const std::uint16_t held = keptSlots[slot].load(std::memory_order_acquire);
    if (held == 0) return true;
    const Kept& entry = kept[held - 1];
    found = entry.hash == hash && NameOf(entry) == name;
    return found;
  });
  if (found) return true;
  const std::uint32_t key = CountedKey(hash);
  ProbeSlots(hash, kCountedSlots - 1, [&](std::size_t slot) {
    // Relaxed: a hash is a value of its own, stored once.
    const std::uint32_t held = counted[slot].load(std::memory_order_relaxed);
    found = held == key;
    return held == 0 || found;
  });
  return found;
}

void UsageLedger::Reserve() noexcept {
  if (storage_ != nullptr || full_.load(std::memory_order_relaxed)) return;
  storage_.reset(new (std::nothrow) Unknown());
  if (storage_ == nullptr) {
    // Release: readers stop asking.
    full_.store(true, std::memory_order_release);
    return;
  }
  // Release: the cleared block is seen before its pointer.
  unknown_.store(storage_.get(), std::memory_order_release);
}

bool UsageLedger::NoteUnknown(std::string_view name,
                              std::uint32_t hash) noexcept {
  Reserve();
  if (storage_ == nullptr || storage_->Knows(name, hash)) return false;
  Unknown& unknown = *storage_;
  if (unknown.keptCount < kKeptUnknownNames &&
      name.size() <= kNameBytes - unknown.bytesUsed) {
    Kept& entry = unknown.kept[unknown.keptCount];
    entry.offset = static_cast<std::uint32_t>(unknown.bytesUsed);
    entry.length = static_cast<std::uint32_t>(name.size());
    entry.hash = hash;
    std::memcpy(unknown.bytes + unknown.bytesUsed, name.data(), name.size());
    unknown.bytesUsed += name.size();
    ++unknown.keptCount;
    const std::size_t slot =
        ProbeSlots(hash, kKeptSlots - 1, [&](std::size_t at) {
          return unknown.keptSlots[at].load(std::memory_order_relaxed) == 0;
        });
    // Release: a reader that finds the index sees the entry and its bytes.
    unknown.keptSlots[slot].store(static_cast<std::uint16_t>(unknown.keptCount),
                                  std::memory_order_release);
    return true;
  }
  const std::size_t slot =
      ProbeSlots(hash, kCountedSlots - 1, [&](std::size_t at) {
        return unknown.counted[at].load(std::memory_order_relaxed) == 0;
      });
  // Relaxed: readers need the value alone; one that misses it takes the
  // lock and finds it here.
  unknown.counted[slot].store(CountedKey(hash), std::memory_order_relaxed);
  if (++unknown.countedCount == kCountedUnknownNames) {
    // Release: no further name is noted; readers stop asking.
    full_.store(true, std::memory_order_release);
  }
  return true;
}

bool UsageLedger::NoteElsewhere(std::string_view name) noexcept {
  try {
    return elsewhere_.emplace(name).second;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace qv::detail
