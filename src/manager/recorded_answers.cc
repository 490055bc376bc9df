#include "manager/recorded_answers.h"

#include <algorithm>
#include <new>

namespace qv::detail {

FeatureAnswer RecordedName::Answer() const {
  FeatureAnswer answer;
  answer.enabled = verdict == OverrideVerdict::kTrue;
  if (answer.enabled) {
    // Not in the runtime map, enabled by an override: Release.
    answer.stage = QVFeatureEnableStage::Release;
    answer.properties = properties;
  }
  return answer;
}

RecordedAnswers::Slots::Slots(std::size_t size)
    : mask(size - 1), slots(new std::atomic<const RecordedName*>[size]) {
  for (std::size_t i = 0; i < size; ++i) {
    slots[i].store(nullptr, std::memory_order_relaxed);
  }
}

RecordedAnswers::~RecordedAnswers() = default;

void RecordedAnswers::Place(Slots& slots, const RecordedName* entry) {
  std::size_t slot = entry->hash & slots.mask;
  while (slots.slots[slot].load(std::memory_order_relaxed) != nullptr) {
    slot = (slot + 1) & slots.mask;
  }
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
    Slots* slots = slots_.load(std::memory_order_relaxed);
    const std::size_t used = names_.size() + 1;
    // Geometric growth: reserving only the one more entry would move every
    // earlier entry again at each new name.
    if (used > names_.capacity())
      names_.reserve(std::max<std::size_t>(16, names_.capacity() * 2));
    if (slots == nullptr || used * 2 > slots->mask + 1) {
      // At most half full, so that a probe ends soon at an empty slot.
      const std::size_t size = slots == nullptr ? 16 : (slots->mask + 1) * 2;
      auto grown = std::make_unique<Slots>(size);
      for (const auto& kept : names_) Place(*grown, kept.get());
      arrays_.reserve(arrays_.size() + 1);
      slots = grown.get();
      arrays_.push_back(std::move(grown));
      slots_.store(slots, std::memory_order_release);
    }
    Place(*slots, entry.get());
    names_.push_back(std::move(entry));  // reserved: cannot throw
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace qv::detail
