// The writers of the usage ledger's unknown names and of the names answered
// elsewhere; usage_ledger.h says who calls them.
#include "manager/usage_ledger.h"

#include <cstring>
#include <new>

namespace qv::detail {

UsageLedger::~UsageLedger() = default;

UsageLedger::Unknown::Unknown() {
  // Relaxed: the block is published (release) only after this.
  for (auto& slot : hashes) slot.store(0, std::memory_order_relaxed);
}

bool UsageLedger::Unknown::Knows(std::uint32_t hash) const {
  const std::uint32_t key = HashKey(hash);
  bool found = false;
  ProbeSlots(hash, kHashSlots - 1, [&](std::size_t slot) {
    // Relaxed: a hash is a value of its own, stored once; a reader that
    // misses one stored meanwhile takes the lock and finds it there.
    const std::uint32_t held = hashes[slot].load(std::memory_order_relaxed);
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
  if (storage_ == nullptr || full_.load(std::memory_order_relaxed) ||
      storage_->Knows(hash)) {
    return false;
  }
  Unknown& unknown = *storage_;
  if (unknown.keptCount < kKeptUnknownNames &&
      unknown.keptCount == unknown.hashCount &&
      name.size() <= kNameBytes - unknown.bytesUsed) {
    Kept& entry = unknown.kept[unknown.keptCount++];
    entry.offset = static_cast<std::uint32_t>(unknown.bytesUsed);
    entry.length = static_cast<std::uint32_t>(name.size());
    entry.hash = hash;
    std::memcpy(unknown.bytes + unknown.bytesUsed, name.data(), name.size());
    unknown.bytesUsed += name.size();
  }
  const std::size_t slot =
      ProbeSlots(hash, kHashSlots - 1, [&](std::size_t at) {
        return unknown.hashes[at].load(std::memory_order_relaxed) == 0;
      });
  unknown.hashes[slot].store(HashKey(hash), std::memory_order_relaxed);
  if (++unknown.hashCount == kKeptUnknownNames + kCountedUnknownNames) {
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
