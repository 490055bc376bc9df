// The open addressing the frozen tables share (the answer table, the
// recorded answers, the attribute table): a power-of-two number of slots,
// at most half of them used, probed linearly from the slot a name's hash
// (HashName, never 0) selects. Half full, a probe ends after a slot or two
// at an empty one.
#ifndef QVFM_MANAGER_SLOT_PROBE_H_
#define QVFM_MANAGER_SLOT_PROBE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manager/name_hash.h"

namespace qv::detail {

// The number of slots for `entries` entries: at least 16, at most half full.
inline std::size_t SlotCount(std::size_t entries) {
  std::size_t slots = 16;
  while (slots < entries * 2) slots *= 2;
  return slots;
}

// The first slot from the one `hash` selects on, wrapping at `mask` (the
// number of slots - 1), for which stop(slot) is true. The table's stop()
// tells whether a slot is empty or holds the entry searched for; it is
// called until it says so, which a table with an empty slot ensures.
template <class Stop>
std::size_t ProbeSlots(std::uint32_t hash, std::size_t mask, Stop&& stop) {
  std::size_t slot = hash & mask;
  while (!stop(slot)) slot = (slot + 1) & mask;
  return slot;
}

// A slot of the tables that keep their entries in an array (the answer and
// attribute tables): the entry's hash, 0 when the slot is empty, and its
// place in the array.
struct IndexSlot {
  std::uint32_t hash = 0;
  std::uint32_t index = 0;
};

// The entry of `entries` whose `name` is `name` (hashed `hash`), found
// through `slots`, or null.
template <class Entry>
Entry* FindIndexed(const IndexSlot* slots, std::size_t mask, Entry* entries,
                   std::string_view name, std::uint32_t hash) {
  Entry* found = nullptr;
  ProbeSlots(hash, mask, [&](std::size_t at) {
    const IndexSlot& probe = slots[at];
    if (probe.hash == 0) return true;  // not in the table
    if (probe.hash != hash) return false;
    Entry& entry = entries[probe.index];
    if (!SameName(entry.name, name)) return false;
    found = &entry;
    return true;
  });
  return found;
}

// Puts the entry at `index`, hashed `hash`, into the first empty slot of
// its probe.
inline void PlaceIndexed(IndexSlot* slots, std::size_t mask, std::uint32_t hash,
                         std::size_t index) {
  const std::size_t slot = ProbeSlots(
      hash, mask, [&](std::size_t at) { return slots[at].hash == 0; });
  slots[slot] = {hash, static_cast<std::uint32_t>(index)};
}

}  // namespace qv::detail

#endif  // QVFM_MANAGER_SLOT_PROBE_H_
