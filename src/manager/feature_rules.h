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
//   std::optional<std::string_view> DisabledAncestor(DocumentMap map,
//                                                    std::string_view name)
//       the first ancestor path of `name` (top-level first) that `map` holds
//       disabled, as a view of the map's key, or nothing when none is
//       (asked only of a name `map` holds with an enabled stage).
// MapLookup below is the one that searches the maps.
#ifndef QVFM_MANAGER_FEATURE_RULES_H_
#define QVFM_MANAGER_FEATURE_RULES_H_

#include <optional>
#include <string_view>
#include <vector>

#include "manager/feature_answer.h"
#include "manager/feature_path.h"
#include "qv/feature.h"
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

// The answer of one document map for a name it holds, and why: the map's
// own reason when it enables the name, kStageDisabled or kAncestorDisabled
// (with `ancestor`, the map's key of the disabled ancestor) when not.
struct MapVerdict {
  bool enabled = false;
  FeatureReason reason = FeatureReason::kUnknownName;
  std::string_view ancestor;
};

// An answer of IsFeatureEnabled(), the source that gave it, and why
// (kUnknownName when no source decided). `ancestor` is the disabled
// ancestor path that decided, when one did.
struct Decision {
  FeatureSource source = FeatureSource::kNone;
  bool enabled = false;
  FeatureReason reason = FeatureReason::kUnknownName;
  std::string_view ancestor;
};

// The ancestor rule, as a search: the first disabled ancestor path of
// `name`, top-level first, where entry(path) gives the element (key and
// stage) of `path` in the map, or null; nothing when none is disabled.
template <class ElementOf>
std::optional<std::string_view> FirstDisabledAncestor(std::string_view name,
                                                      ElementOf&& element) {
  // The element, not its key: the search stays as small as a yes-or-no one.
  decltype(element(name)) disabled = nullptr;
  ForEachAncestorPath(name, [&](std::string_view ancestor) {
    const auto* found = element(ancestor);
    if (found != nullptr && !found->second) disabled = found;
    return disabled == nullptr;
  });
  if (disabled == nullptr) return std::nullopt;
  return std::string_view(disabled->first);
}

// The answer of one document map: nothing when the map does not hold
// `name`; else whether its stage is enabled (Internal, PublicBeta, Release)
// and no ancestor path the map holds is disabled. The ancestors are asked
// last, so a name the map does not decide costs one search.
template <class Lookup, class Name>
QVFM_RULE_INLINE std::optional<MapVerdict> MapAnswer(Lookup& lookup,
                                                     DocumentMap map,
                                                     const Name& name) {
  const QVFeatureEnableStage* stage = lookup.Entry(map, name);
  if (stage == nullptr) return std::nullopt;
  if (!*stage) return MapVerdict{false, FeatureReason::kStageDisabled, {}};
  if (const auto ancestor = lookup.DisabledAncestor(map, name)) {
    return MapVerdict{false, FeatureReason::kAncestorDisabled, *ancestor};
  }
  return MapVerdict{true,
                    map == DocumentMap::kRuntime
                        ? FeatureReason::kRuntimeDocument
                        : FeatureReason::kBuiltinDocument,
                    {}};
}

// The documents' answer: the runtime document decides a name it holds that
// is marked configurable in release, else the built-in document decides a
// name it holds, else the name is not enabled.
template <class Lookup, class Name>
QVFM_RULE_INLINE Decision DocumentDecision(Lookup& lookup, const Name& name) {
  if (lookup.Configurable(name)) {
    if (const auto answer = MapAnswer(lookup, DocumentMap::kRuntime, name)) {
      return {FeatureSource::kRuntime, answer->enabled, answer->reason,
              answer->ancestor};
    }
  }
  if (const auto answer = MapAnswer(lookup, DocumentMap::kBuiltin, name)) {
    return {FeatureSource::kBuiltin, answer->enabled, answer->reason,
            answer->ancestor};
  }
  return {};
}

// The reason of the documents' answer `decision` for a name the runtime map
// holds (`inRuntime`) or not: a runtime entry that did not decide was
// ignored, since the name is not marked configurable (the built-in
// document then decided, or nothing did); else the decision's own reason.
inline FeatureReason DocumentReason(const Decision& decision, bool inRuntime) {
  if (inRuntime && decision.source != FeatureSource::kRuntime) {
    return FeatureReason::kNotConfigurable;
  }
  return decision.reason;
}

// The path that decided the documents' answer: the disabled ancestor when
// one did, else the deciding entry (`name`, the manager's copy of the
// name), else nothing.
inline std::string_view DocumentDecidedBy(const Decision& decision,
                                          std::string_view name) {
  if (!decision.ancestor.empty()) return decision.ancestor;
  if (decision.source == FeatureSource::kNone) return {};
  return name;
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
    return {FeatureSource::kOverride,
            verdict == OverrideVerdict::kTrue,
            FeatureReason::kOverride,
            {}};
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
                     Decision documents;
                     documents.enabled = documentAnswer;
                     return documents;
                   }).enabled;
  if (!answer.enabled) return answer;
  answer.stage = StageOf(StageSourceOf(true, inRuntime, verdict), runtimeStage);
  answer.properties = properties;
  return answer;
}

// The detail of an answer: `answer` (from AnswerOf()) with its reason,
// which is the override's when the verdict decides (decided by `name`, the
// manager's copy of the name), else the documents' (`documentReason`,
// decided by `documentDecidedBy`).
inline FeatureDetailData DetailOf(const FeatureAnswer& answer,
                                  OverrideVerdict verdict,
                                  FeatureReason documentReason,
                                  std::string_view documentDecidedBy,
                                  std::string_view name) {
  const bool overridden = OverrideDecides(verdict);
  const std::string_view decidedBy = overridden ? name : documentDecidedBy;
  return {
      decidedBy.data(), decidedBy.size(), answer.enabled ? 1 : 0,
      static_cast<int>(answer.stage),
      static_cast<int>(overridden ? FeatureReason::kOverride : documentReason)};
}

// The detail of a name that is never answered by a lookup: the empty name,
// or no manager.
inline FeatureDetailData DetailWithout(FeatureReason reason) {
  return {nullptr, 0, 0, static_cast<int>(QVFeatureEnableStage::Disabled),
          static_cast<int>(reason)};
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
  std::optional<std::string_view> DisabledAncestor(DocumentMap map,
                                                   std::string_view name) {
    const auto& stages = Stages(map);
    return FirstDisabledAncestor(name, [&](std::string_view ancestor) {
      const auto it = stages.find(ancestor);
      const auto* element = it == stages.end() ? nullptr : &*it;
      observer.OnAncestor(map, ancestor,
                          element == nullptr ? nullptr : &element->second);
      return element;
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
