// The rules of the feature queries, each written once: which source decides
// whether a name is enabled, when a document map counts a name as enabled,
// and which stage and properties an answer carries.
//
// Every path that answers a query calls these functions: the resolution over
// the maps (feature_resolution.h, also run by the tools to explain an
// answer), the build and the patch of the frozen answer table, and the
// answers of the table's entries and of recorded names. They differ only in
// the lookup they pass, which says how a fact about a name is found: by a
// search of the maps, from a walk over the maps in key order, or from what a
// table entry stored.
//
// A lookup is any object with these members (`name` a std::string or a
// std::string_view):
//   bool Configurable(std::string_view name)
//       whether either document marks `name` configurable in release;
//   const QVFeatureEnableStage* Entry(DocumentMap map, std::string_view name)
//       the entry of `name` in `map`, or null when the map does not hold it;
//   bool AncestorsEnabled(DocumentMap map, std::string_view name)
//       whether no ancestor path of `name` that `map` holds is disabled
//       (asked only of a name `map` holds with an enabled stage).
// MapLookup below is the one that searches the maps.
#ifndef QVFM_MANAGER_FEATURE_RULES_H_
#define QVFM_MANAGER_FEATURE_RULES_H_

#include <optional>
#include <string_view>
#include <vector>

#include "manager/feature_answer.h"
#include "manager/feature_path.h"
#include "qv/feature_manager.h"

// The rules are small and sit on the map path of every query and in the
// table build's loop: always inlined, so that a lookup costs what its
// searches cost and the no-op observer nothing (bench/instructions checks it).
#if defined(__GNUC__)
#define QVFM_RULE_INLINE [[gnu::always_inline]] inline
#else
#define QVFM_RULE_INLINE inline
#endif

namespace qv::detail {

// The source that decided an answer of IsFeatureEnabled().
enum class FeatureSource { kNone, kOverride, kRuntime, kBuiltin };

// The document map a lookup step searched.
enum class DocumentMap { kRuntime, kBuiltin };

// What GetFeatureStage() took its answer from.
enum class StageSource {
  kDisabledAnswer,  // the answer is disabled: Disabled
  kRuntimeEntry,    // the runtime document's entry, whoever decided
  kOverride,        // enabled by an override and no runtime entry: Release
  kNotReported,     // enabled by the built-in document alone: Disabled
};

// An answer of IsFeatureEnabled() and the source that gave it.
struct Decision {
  FeatureSource source = FeatureSource::kNone;
  bool enabled = false;
};

// The ancestor rule, as a search: whether no ancestor path of `name` is
// disabled, where entry(path) gives the entry of `path` or null. Asks
// top-level first and stops at the first disabled ancestor.
template <class EntryOf>
bool NoAncestorDisabled(std::string_view name, EntryOf&& entry) {
  bool enabled = true;
  ForEachAncestorPath(name, [&](std::string_view ancestor) {
    const QVFeatureEnableStage* stage = entry(ancestor);
    if (stage != nullptr && !*stage) enabled = false;
    return enabled;
  });
  return enabled;
}

// The answer of one document map: nothing when the map does not hold
// `name`; else whether its stage is enabled (Internal, PublicBeta, Release)
// and no ancestor path the map holds is disabled. The ancestors are asked
// last, so a name the map does not decide costs one search.
template <class Lookup, class Name>
QVFM_RULE_INLINE std::optional<bool> MapAnswer(Lookup& lookup, DocumentMap map,
                                               const Name& name) {
  const QVFeatureEnableStage* stage = lookup.Entry(map, name);
  if (stage == nullptr) return std::nullopt;
  return static_cast<bool>(*stage) && lookup.AncestorsEnabled(map, name);
}

// The documents' answer: the runtime document decides a name it holds that
// is marked configurable in release, else the built-in document decides a
// name it holds, else the name is not enabled.
template <class Lookup, class Name>
QVFM_RULE_INLINE Decision DocumentDecision(Lookup& lookup, const Name& name) {
  if (lookup.Configurable(name)) {
    if (const auto answer = MapAnswer(lookup, DocumentMap::kRuntime, name)) {
      return {FeatureSource::kRuntime, *answer};
    }
  }
  if (const auto answer = MapAnswer(lookup, DocumentMap::kBuiltin, name)) {
    return {FeatureSource::kBuiltin, *answer};
  }
  return {};
}

// Whether the override verdict `verdict` decides the answer by itself: an
// override of the name, true or false, comes before every document.
inline bool OverrideDecides(OverrideVerdict verdict) {
  return verdict == OverrideVerdict::kTrue ||
         verdict == OverrideVerdict::kFalse;
}

// The answer of IsFeatureEnabled(): the override when there is one, else
// documents(), which is called only then (a Decision).
template <class Documents>
Decision FeatureDecision(OverrideVerdict verdict, Documents&& documents) {
  if (OverrideDecides(verdict)) {
    return {FeatureSource::kOverride, verdict == OverrideVerdict::kTrue};
  }
  return documents();
}

// The stage rule: an answer that is not enabled reports Disabled; an enabled
// one reports the runtime document's stage when that holds the name (also
// for a name not configurable in release, whoever decided), else Release
// when an override enabled it, else Disabled (the built-in document's stages
// are never reported).
inline StageSource StageSourceOf(bool enabled, bool runtimeEntry,
                                 OverrideVerdict verdict) {
  if (!enabled) return StageSource::kDisabledAnswer;
  if (runtimeEntry) return StageSource::kRuntimeEntry;
  return verdict == OverrideVerdict::kTrue ? StageSource::kOverride
                                           : StageSource::kNotReported;
}

// The stage that `source` gives; `runtimeStage` is read for kRuntimeEntry.
inline QVFeatureEnableStage::LifeCycleStage StageOf(
    StageSource source, QVFeatureEnableStage::LifeCycleStage runtimeStage) {
  switch (source) {
    case StageSource::kRuntimeEntry:
      return runtimeStage;
    case StageSource::kOverride:
      return QVFeatureEnableStage::Release;
    default:
      return QVFeatureEnableStage::Disabled;
  }
}

// The three answers for one name from what decides them: the override
// verdict, the documents' answer, the runtime document's stage
// (`runtimeStage`, when `inRuntime`: the runtime document holds the name)
// and the name's properties (null when it has none). The properties are
// reported only for an enabled name.
inline FeatureAnswer AnswerOf(OverrideVerdict verdict, bool documentAnswer,
                              bool inRuntime,
                              QVFeatureEnableStage::LifeCycleStage runtimeStage,
                              const std::vector<FeatureProperty>* properties) {
  FeatureAnswer answer;
  answer.enabled = FeatureDecision(verdict, [&] {
                     return Decision{FeatureSource::kNone, documentAnswer};
                   }).enabled;
  if (!answer.enabled) return answer;
  answer.stage = StageOf(StageSourceOf(true, inRuntime, verdict), runtimeStage);
  answer.properties = properties;
  return answer;
}

// The lookup that searches the document maps, reporting each step to
// `observer` (see resolution_observer.h; NoResolutionObserver reports
// nothing).
template <class Maps, class Observer>
struct MapLookup {
  const Maps& maps;  // runtime, builtin, configurable: the document maps
  Observer& observer;

  // The name keeps its own type (a std::string, a view) down to the
  // searches, so that each comparison of the search is the one of that type.
  template <class Name>
  bool Configurable(const Name& name) {
    const bool marked = maps.configurable.count(name) != 0;
    observer.OnConfigurable(marked);
    return marked;
  }
  template <class Name>
  const QVFeatureEnableStage* Entry(DocumentMap map, const Name& name) {
    const QVFeatureEnableStage* stage = Find(Stages(map), name);
    observer.OnEntry(map, stage);
    return stage;
  }
  bool AncestorsEnabled(DocumentMap map, std::string_view name) {
    const auto& stages = Stages(map);
    return NoAncestorDisabled(name, [&](std::string_view ancestor) {
      const QVFeatureEnableStage* stage = Find(stages, ancestor);
      observer.OnAncestor(map, ancestor, stage);
      return stage;
    });
  }

  const auto& Stages(DocumentMap map) const {
    return map == DocumentMap::kRuntime ? maps.runtime : maps.builtin;
  }
  template <class StageMap, class Name>
  static const QVFeatureEnableStage* Find(const StageMap& stages,
                                          const Name& name) {
    const auto it = stages.find(name);
    return it == stages.end() ? nullptr : &it->second;
  }
};

template <class Maps, class Observer>
MapLookup(const Maps&, Observer&) -> MapLookup<Maps, Observer>;

}  // namespace qv::detail

#endif  // QVFM_MANAGER_FEATURE_RULES_H_
