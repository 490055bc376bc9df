// The frozen answer table: the final answer of every name the feature
// manager's maps hold, found with one hash probe.
//
// A table is built once from the document maps when a manager is
// constructed. While feature tracking is on, each entry carries the answer
// of the documents and an override verdict that the first, locked query of
// the name fills in; the answer of a recorded name can no longer change, so
// every later query reads it without a lock. Once tracking has ended the
// override map is final, and a frozen copy with every verdict folded in
// replaces the table: from then on a query is one probe.
//
// Who writes a table when, how it is published and what readers may rely
// on is argued in frozen_answers.h; why its answers are exact, in
// answer_table.cc.
#ifndef QVFM_MANAGER_ANSWER_TABLE_H_
#define QVFM_MANAGER_ANSWER_TABLE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "manager/feature_answer.h"
#include "manager/feature_maps.h"
#include "manager/feature_rules.h"
#include "manager/name_hash.h"
#include "manager/slot_probe.h"

namespace qv::detail {

class RecordedAnswers;

// The document maps a table is built from; the table refers to their keys
// and property lists, which stay in place for the manager's life.
struct AnswerSources {
  const FeatureStageMap& runtime;
  const FeatureStageMap& builtin;
  const FeaturePathSet& configurable;
  const FeaturePropertyMap& properties;
};

struct AnswerEntry {
  static constexpr std::int8_t kNoRuntimeStage = -1;

  // The fields every query reads come first, in 32 bytes; the detail's
  // path after them.
  std::string_view name;  // a key of one of the maps
  const std::vector<FeatureProperty>* properties = nullptr;
  std::uint32_t hash = 0;
  bool documentAnswer = false;  // the runtime and built-in rules alone
  // Why the documents answered so (DocumentReason()), a FeatureReason.
  std::uint8_t documentReason =
      static_cast<std::uint8_t>(FeatureReason::kUnknownName);
  std::int8_t runtimeStage = kNoRuntimeStage;
  // kUnknown until known (frozen_answers.h says who writes it and why the
  // loads and stores may be relaxed).
  mutable std::atomic<OverrideVerdict> verdict{OverrideVerdict::kUnknown};
  // The path that decided the documents' answer (DocumentDecidedBy()): a
  // key of one of the maps, or empty.
  std::string_view documentDecidedBy;

  // Keeps the documents' answer `decision`; runtimeStage must be set.
  void SetDocumentDecision(const Decision& decision) {
    documentAnswer = decision.enabled;
    documentReason = static_cast<std::uint8_t>(
        DocumentReason(decision, runtimeStage != kNoRuntimeStage));
    documentDecidedBy = DocumentDecidedBy(decision, name);
  }

  // The three answers once the override verdict `known` is known.
  FeatureAnswer Answer(OverrideVerdict known) const {
    return AnswerOf(
        known, documentAnswer, runtimeStage != kNoRuntimeStage,
        static_cast<QVFeatureEnableStage::LifeCycleStage>(runtimeStage),
        properties);
  }
  // The answer with its reason once `known` is known.
  FeatureDetailData Detail(OverrideVerdict known) const {
    return DetailOf(Answer(known), known,
                    static_cast<FeatureReason>(documentReason),
                    documentDecidedBy, name);
  }
};

class FeatureAnswerTable {
 public:
  // Every non-empty name of the runtime and built-in maps with its document
  // answer; no verdict is known yet. Throws std::bad_alloc.
  static std::unique_ptr<FeatureAnswerTable> Build(
      const AnswerSources& sources);

  // A copy of `base` in which every verdict comes from the final override
  // map `overrides`, with an entry for every override name `base` lacks
  // (its properties from `properties`). Throws std::bad_alloc.
  static std::unique_ptr<FeatureAnswerTable> Freeze(
      const FeatureAnswerTable& base, const FeatureOverrideMap& overrides,
      const FeaturePropertyMap& properties);

  FeatureAnswerTable(const FeatureAnswerTable&) = delete;
  FeatureAnswerTable& operator=(const FeatureAnswerTable&) = delete;
  ~FeatureAnswerTable();

  // The entry of `name` (hashed with HashName), or null: a name the table
  // does not hold answers false, Disabled and no properties from the
  // documents.
  const AnswerEntry* Find(std::string_view name, std::uint32_t hash) const {
    return Probe(name, hash);
  }

  // Whether every verdict is final (the override map no longer changes).
  bool IsFinal() const { return final_; }
  std::size_t size() const { return count_; }
  // The bytes the table occupies, for the performance report.
  std::size_t ByteSize() const;

  // After SetFeatureEnabled() wrote the runtime entries `changed` (the name
  // and, when enabling, its ancestor paths), of which those in `flipped` now
  // block the names below them where they did not, or no longer do:
  // recomputes in place the entries of `changed`, and of every runtime name
  // a path of `flipped` is an ancestor of. With a final table
  // `overrides` is the final override map; otherwise `recorded` gives the
  // verdicts of names recorded outside the table. Returns a larger table to
  // publish in place of this one when new names did not fit, else null.
  // Must not run concurrently with readers. Throws std::bad_alloc.
  std::unique_ptr<FeatureAnswerTable> Patch(
      const std::vector<std::string_view>& changed,
      const std::vector<std::string_view>& flipped,
      const AnswerSources& sources, const FeatureOverrideMap* overrides,
      const RecordedAnswers* recorded);

 private:
  FeatureAnswerTable(std::size_t capacity, bool final);
  // The entry of `name`, or null. The entry array is owned, not part of the
  // object's const view, so the same probe serves Find() and the writers
  // (FindForWriter()).
  AnswerEntry* Probe(std::string_view name, std::uint32_t hash) const {
    return FindIndexed(slots_.get(), mask_, entries_.get(), name, hash);
  }
  AnswerEntry* FindForWriter(std::string_view name, std::uint32_t hash) {
    return Probe(name, hash);
  }
  AnswerEntry& Append(std::string_view name, std::uint32_t hash);
  // Puts entries [0, count_), not yet in any slot, into the slots.
  void PlaceAll();
  static void CopyEntry(const AnswerEntry& from, AnswerEntry& to);
  std::unique_ptr<FeatureAnswerTable> Grown(std::size_t extra) const;
  // Appends the runtime key `key`, new to the table, with its properties
  // and the verdict known for it (from `overrides` or `recorded`).
  AnswerEntry& AppendWritten(std::string_view key, std::uint32_t hash,
                             const AnswerSources& sources,
                             const FeatureOverrideMap* overrides,
                             const RecordedAnswers* recorded);
  void Refresh(std::string_view name, const AnswerSources& sources,
               const FeatureOverrideMap* overrides,
               const RecordedAnswers* recorded);

  std::unique_ptr<AnswerEntry[]> entries_;
  std::unique_ptr<IndexSlot[]> slots_;
  std::size_t capacity_ = 0;  // entries
  std::size_t count_ = 0;
  std::size_t mask_ = 0;  // slots - 1
  bool final_ = false;
  // Runtime names with a leading, doubled or trailing "/": their ancestor
  // paths are joined components, not prefixes, so Patch() checks them apart.
  std::vector<std::string_view> oddRuntimeNames_;
};

// Whether `name` is written with a leading, trailing or doubled "/", so that
// its ancestor paths are not prefixes of it.
bool IsOddPath(std::string_view name);

}  // namespace qv::detail

#endif  // QVFM_MANAGER_ANSWER_TABLE_H_
