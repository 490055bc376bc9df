// The open addressing the frozen tables share (the answer table, the
// recorded answers, the attribute table): a power-of-two number of slots,
// at most half of them used, probed linearly from the slot a name's hash
// (HashName, never 0) selects. Half full, a probe ends after a slot or two
// at an empty one.
#ifndef QVFM_MANAGER_SLOT_PROBE_H_
#define QVFM_MANAGER_SLOT_PROBE_H_

#include <cstddef>
#include <cstdint>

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

}  // namespace qv::detail

#endif  // QVFM_MANAGER_SLOT_PROBE_H_
