// The override verdicts of names recorded while feature tracking is on that
// no document map holds (unknown names, names only an override knows).
//
// Names are added only under the feature lock, by the first query of each;
// any thread finds them without a lock. The slot array is replaced by a
// larger one as it fills; every array published stays alive until the
// manager is destroyed, so a reader never sees a freed one.
#ifndef QVFM_MANAGER_RECORDED_ANSWERS_H_
#define QVFM_MANAGER_RECORDED_ANSWERS_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "manager/feature_answer.h"
#include "manager/name_hash.h"

namespace qv::detail {

struct RecordedName {
  std::string name;
  std::uint32_t hash = 0;
  OverrideVerdict verdict = OverrideVerdict::kNone;
  const std::vector<FeatureProperty>* properties = nullptr;

  // No document map holds the name: only an override can enable it.
  FeatureAnswer Answer() const;
};

class RecordedAnswers {
 public:
  RecordedAnswers() = default;
  RecordedAnswers(const RecordedAnswers&) = delete;
  RecordedAnswers& operator=(const RecordedAnswers&) = delete;
  ~RecordedAnswers();

  // Lock-free; null when `name` was not added.
  const RecordedName* Find(std::string_view name, std::uint32_t hash) const {
    const Slots* slots = slots_.load(std::memory_order_acquire);
    if (slots == nullptr) return nullptr;
    std::size_t slot = hash & slots->mask;
    while (true) {
      const RecordedName* entry =
          slots->slots[slot].load(std::memory_order_acquire);
      if (entry == nullptr) return nullptr;
      if (entry->hash == hash && SameName(entry->name, name)) return entry;
      slot = (slot + 1) & slots->mask;
    }
  }

  // Adds `name` unless present. Callers serialise Add() (the feature lock);
  // readers may run meanwhile. Returns false, adding nothing, when memory is
  // exhausted: the name is then simply answered by the locked path again.
  bool Add(std::string_view name, std::uint32_t hash, OverrideVerdict verdict,
           const std::vector<FeatureProperty>* properties) noexcept;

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

}  // namespace qv::detail

#endif  // QVFM_MANAGER_RECORDED_ANSWERS_H_
