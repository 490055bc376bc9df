// The writers of the frozen answers; frozen_answers.h argues why they are
// safe beside the lock-free readers.
#include "manager/frozen_answers.h"

#include <algorithm>
#include <new>
#include <utility>

namespace qv::detail {

RecordedAnswers::Slots::Slots(std::size_t size)
    : mask(size - 1), slots(new std::atomic<const RecordedName*>[size]) {
  for (std::size_t i = 0; i < size; ++i) {
    // Relaxed: the array is published (release) only after this.
    slots[i].store(nullptr, std::memory_order_relaxed);
  }
}

RecordedAnswers::~RecordedAnswers() = default;

void RecordedAnswers::Place(Slots& slots, const RecordedName* entry) {
  // Relaxed: only Add() stores slots, and its callers are serialised.
  const std::size_t slot = ProbeSlots(entry->hash, slots.mask, [&](auto at) {
    return slots.slots[at].load(std::memory_order_relaxed) == nullptr;
  });
  // Release: a reader that finds the pointer sees the whole entry.
  slots.slots[slot].store(entry, std::memory_order_release);
}

bool RecordedAnswers::Add(
    std::string_view name, std::uint32_t hash, OverrideVerdict verdict,
    const std::vector<FeatureProperty>* properties) noexcept {
  if (Find(name, hash) != nullptr) return true;
  try {
    auto entry = std::make_unique<RecordedName>();
    entry->name.assign(name);
    entry->hash = hash;
    entry->verdict = verdict;
    entry->properties = properties;
    // Relaxed: Add() itself is the only writer of the pointer.
    Slots* slots = slots_.load(std::memory_order_relaxed);
    const std::size_t used = names_.size() + 1;
    // Geometric growth: reserving only the one more entry would move every
    // earlier entry again at each new name.
    if (used > names_.capacity())
      names_.reserve(std::max<std::size_t>(16, names_.capacity() * 2));
    if (slots == nullptr || used * 2 > slots->mask + 1) {
      auto grown = std::make_unique<Slots>(SlotCount(used));
      for (const auto& kept : names_) Place(*grown, kept.get());
      arrays_.reserve(arrays_.size() + 1);
      slots = grown.get();
      arrays_.push_back(std::move(grown));
      // Release: the array and every name placed in it are complete before
      // a reader can load it.
      slots_.store(slots, std::memory_order_release);
    }
    Place(*slots, entry.get());
    names_.push_back(std::move(entry));  // reserved: cannot throw
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

FrozenAnswers::~FrozenAnswers() = default;

void FrozenAnswers::Record(
    const AnswerEntry* entry, std::string_view name, std::uint32_t hash,
    OverrideVerdict verdict,
    const std::vector<FeatureProperty>* properties) noexcept {
  if (entry == nullptr) {
    recorded_.Add(name, hash, verdict, properties);
    return;
  }
  // Relaxed: readers need the value alone (see Find()); the feature lock
  // held here orders the store before the push that may end tracking.
  entry->verdict.store(verdict, std::memory_order_relaxed);
}

void FrozenAnswers::Replace(std::unique_ptr<FeatureAnswerTable> table) {
  kept_.reserve(1);
  // Relaxed: no reader overlaps W4 (the host's own synchronisation orders
  // it before later queries), and the table is complete.
  current_.store(table.get(), std::memory_order_relaxed);
  kept_.clear();
  kept_.push_back(std::move(table));  // reserved: cannot throw
  withdrawn_ = nullptr;
}

void FrozenAnswers::Publish(std::unique_ptr<FeatureAnswerTable> table) {
  kept_.reserve(kept_.size() + 1);
  // Release: pairs with the acquire in Table(); the table is complete.
  current_.store(table.get(), std::memory_order_release);
  if (table != nullptr) {
    kept_.push_back(std::move(table));
    withdrawn_ = nullptr;
  }
}

}  // namespace qv::detail
