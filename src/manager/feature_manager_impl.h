// The one implementation of IFeatureManager.
#ifndef QVFM_MANAGER_FEATURE_MANAGER_IMPL_H_
#define QVFM_MANAGER_FEATURE_MANAGER_IMPL_H_

#include <atomic>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "documents/feature_document.h"
#include "manager/answer_table.h"
#include "manager/attribute_table.h"
#include "manager/feature_answer.h"
#include "manager/feature_maps.h"
#include "manager/feature_path.h"
#include "manager/recorded_answers.h"
#include "manager/resolution_observer.h"
#include "manager/scope_pins.h"
#include "qv/feature_manager.h"

namespace qv {

class FeatureManagerImpl final : public IFeatureManager {
 public:
  // A manager over two read documents, both read for `platform`: the
  // stages of each stay apart, the marks are joined, and a path's properties
  // are the runtime document's followed by the built-in document's.
  FeatureManagerImpl(FeatureDocument runtime, FeatureDocument builtin,
                     std::string platform);
  // Reads the runtime document from `runtimeDocument` unless a peek gives
  // end-of-file, then the built-in document (LoadCompileTimeFeatureFlags).
  // Throws the XML reader's xml_parser_error for a document that cannot be
  // read or parsed, std::runtime_error for a built-in document that cannot
  // be decoded.
  FeatureManagerImpl(std::istream& runtimeDocument, const std::string& platform,
                     const std::string& unused);
  // As above, with the runtime document read from the file at `path` unless
  // the path is empty.
  FeatureManagerImpl(const std::string& path, const std::string& platform,
                     const std::string& unused);
  ~FeatureManagerImpl() override;

  FeatureManagerImpl(const FeatureManagerImpl&) = delete;
  FeatureManagerImpl& operator=(const FeatureManagerImpl&) = delete;

  bool IsFeatureEnabled(const std::string& name) override;
  std::string GetFeatureAttribute(const std::string& name,
                                  const std::string& defaultValue) override;
  double GetFeatureAttributeDouble(const std::string& name,
                                   double defaultValue) override;
  int GetFeatureAttributeInt(const std::string& name,
                             int defaultValue) override;
  void SetFeatureEnabled(const std::string& name, bool enabled) override;
  void GetFeatureProperties(const std::string& name,
                            std::vector<FeatureProperty>& out) override;
  QVFeatureEnableStage::LifeCycleStage GetFeatureStage(
      const std::string& name) override;
  void GetAllFeatureNames(std::set<std::string>& out) override;

  // The attribute lookups, GetFeatureProperties() and SetFeatureEnabled()
  // with the name as a view,
  // what the virtual operations run: the name is searched as it is given and
  // copied only where it is kept (recorded, or written into the runtime
  // map). The C interface calls these.
  std::string AttributeText(std::string_view name,
                            std::string_view defaultValue);
  double AttributeDouble(std::string_view name, double defaultValue);
  int AttributeInt(std::string_view name, int defaultValue);
  void FeaturePropertiesOf(std::string_view name,
                           std::vector<FeatureProperty>& out);
  void EnableFeature(std::string_view name, bool enabled);

  // Applies a feature push; returns a status and never throws.
  int SetOverrideFeatures(FeatureOverrideMap&& overrides,
                          QVFMZephraSyncState state);
  // Applies an attribute push; returns a status and never throws.
  int SetOverrideAttributes(AttributeOverrideMap&& overrides,
                            QVFMZephraSyncState state);
  const FeatureOverrideMap& OverrideFeatures() const {
    return m_overrideFeatures;
  }
  bool IsLocalReadComplete() const {
    return m_localReadComplete.load(std::memory_order_acquire);
  }

  // The answers of IsFeatureEnabled(), GetFeatureStage() and
  // GetFeatureProperties() for `name`, recording it as each of them does:
  // one probe of the frozen answer table, the locked path for the first
  // query of a name while tracking is on, the map searches when no table
  // could be built.
  detail::FeatureAnswer AnswerFeature(std::string_view name);
  // The frozen answer table queries use, or null; for tools and tests.
  const detail::FeatureAnswerTable* AnswerTable() const {
    return m_answerTables.Current();
  }
  // For a manager built for a test scope, before it is published: the
  // pinned overrides, whose names count as asked for from the start, and the
  // watch of first queries (scope_pins.h). Not for any other manager.
  void PinForScope(FeatureOverrideMap features, AttributeOverrideMap attributes,
                   testing_internal::QueryWatch watch);
  bool HasAttributeTable() const {
    return m_attributeTable.load(std::memory_order_acquire) != nullptr;
  }

  // IsFeatureEnabled() reporting each step to `observer` (see
  // NoResolutionObserver). Records the name exactly as IsFeatureEnabled().
  template <class Observer>
  bool ResolveFeature(const std::string& name, Observer& observer);
  // GetFeatureStage() reporting the resolution's steps and then the stage's
  // source (OnStage) to `observer`.
  template <class Observer>
  QVFeatureEnableStage::LifeCycleStage ResolveFeatureStage(
      const std::string& name, Observer& observer);
  // GetFeatureProperties() reporting whether the properties were reported
  // (OnPropertiesReported) to `observer`. The answer comes from the virtual
  // IsFeatureEnabled(), so its steps are not reported.
  template <class Observer>
  void ResolveFeatureProperties(const std::string& name,
                                std::vector<FeatureProperty>& out,
                                Observer& observer);

  // Read-only views for tools and tests. The document maps are fixed after
  // construction except for SetFeatureEnabled().
  const FeatureStageMap& RuntimeFeatures() const { return m_runtimeFeatures; }
  const FeatureStageMap& BuiltinFeatures() const { return m_builtinFeatures; }
  const FeaturePathSet& ConfigurableInRelease() const {
    return m_configurableInRelease;
  }
  const FeaturePropertyMap& FeatureProperties() const {
    return m_featureProperties;
  }
  const std::string& Platform() const { return m_platform; }
  bool IsTrackingFeatureQueries() const {
    return m_trackFeatureQueries.load(std::memory_order_acquire);
  }
  bool IsTrackingAttributeQueries() const {
    return m_trackAttributeQueries.load(std::memory_order_acquire);
  }
  const std::unordered_set<std::string>& OverrideExceptions() const {
    return m_overrideExceptions;
  }

 private:
  // The front doors' second step: reads the built-in document after the
  // runtime one.
  FeatureManagerImpl(FeatureDocument runtime, const std::string& platform);

  // Records `name` while feature tracking is on and searches the override
  // map, as one critical section; without tracking, searches without a lock.
  // `recorded` tells whether tracking was on.
  std::optional<bool> RecordAndFindOverride(const std::string& name,
                                            bool& recorded);

  // Frozen answers (feature_answers.cc). The map path: ResolveFeature() and
  // the stage and property rules, for a manager without a table.
  detail::FeatureAnswer AnswerByMaps(const std::string& name);
  // The first query of a name the table cannot answer yet: records it and
  // searches the override as one critical section, and keeps the verdict
  // for the lock-free queries that follow.
  detail::FeatureAnswer RecordAndAnswer(std::string_view name,
                                        std::uint32_t hash,
                                        const detail::AnswerEntry* entry);
  detail::AnswerSources AnswerSourcesOf() const;
  // At construction; throws std::bad_alloc like the rest of it.
  void BuildAnswerTable();
  // Each leaves the queries on the map path when memory runs out.
  void FreezeAnswerTable() noexcept;
  void PatchAnswerTable(std::string_view name, bool enabled) noexcept;
  void FreezeAttributeTable() noexcept;
  // The entry of the frozen attribute table for `name`; `frozen` tells
  // whether there is a table (without one the lookups take the lock).
  const detail::AttributeEntry* FindFrozenAttribute(std::string_view name,
                                                    bool& frozen) const;

  template <class Observer>
  bool LookupRuntimeFeature(const std::string& name, bool& answer,
                            Observer& observer) const;
  template <class Observer>
  bool LookupBuiltinFeature(const std::string& name, bool& answer,
                            Observer& observer) const;
  // Whether `map` holds `name`; if so, `answer` is its stage test combined
  // with the ancestor rule.
  template <class Observer>
  static bool LookupInDocument(const FeatureStageMap& map,
                               detail::DocumentMap which,
                               const std::string& name, bool& answer,
                               Observer& observer);
  // Whether no ancestor path of `name` that `map` holds is disabled.
  template <class Observer>
  static bool AncestorsEnabled(const FeatureStageMap& map,
                               detail::DocumentMap which, std::string_view name,
                               Observer& observer);

  // Attribute lookups share everything but the conversion of the text.
  template <class Convert>
  auto LookupAttribute(std::string_view name, Convert&& convert)
      -> decltype(convert(static_cast<const std::string*>(nullptr)));

  // Push bodies; they may throw, the public wrappers turn that into status.
  void ApplyFeatureOverrides(FeatureOverrideMap& overrides,
                             QVFMZephraSyncState state);
  // Returns whether this push ended attribute tracking; that push also
  // freezes the final map.
  bool ApplyAttributeOverrides(AttributeOverrideMap& overrides,
                               QVFMZephraSyncState state);

  // Members in their declared order; see the lock notes beside them.
  FeatureStageMap m_runtimeFeatures;          // changed by SetFeatureEnabled
  FeatureStageMap m_builtinFeatures;          // fixed after construction
  FeaturePathSet m_configurableInRelease;     // fixed after construction
  FeaturePropertyMap m_featureProperties;     // fixed after construction
  FeatureOverrideMap m_overrideFeatures;      // GUARDED_BY(m_featureLock)
                                              // while tracking is on
  AttributeOverrideMap m_overrideAttributes;  // GUARDED_BY(m_attributeLock)
  std::string m_featureFilePath;
  std::string m_platform;
  // Cleared once, with release ordering, while m_featureLock is held; read
  // by queries with acquire ordering and without the lock.
  std::atomic<bool> m_trackFeatureQueries{true};
  // Cleared once, with release ordering, while m_attributeLock is held.
  std::atomic<bool> m_trackAttributeQueries{true};
  // Set once, with release ordering, while m_featureLock is held.
  std::atomic<bool> m_localReadComplete{false};
  std::unordered_set<std::string>
      m_queriedFeatures;  // GUARDED_BY(m_featureLock)
  alignas(64) std::mutex m_featureLock;
  // Ordered, so that a lookup searches it with the caller's view.
  std::set<std::string, std::less<>>
      m_queriedAttributes;  // GUARDED_BY(m_attributeLock)
  alignas(64) std::mutex m_attributeLock;
  // Fixed once the manager is published (PinForScope() adds to it before).
  std::unordered_set<std::string> m_overrideExceptions;
  // The frozen answers: built at construction, frozen by the push that ends
  // feature tracking, patched by SetFeatureEnabled(). Every table published
  // stays alive until destruction.
  detail::FrozenTables m_answerTables;
  // Verdicts of recorded names no table entry holds; added under
  // m_featureLock, read without it.
  detail::RecordedAnswers m_recordedAnswers;
  // Published once by the push that ends attribute tracking.
  std::atomic<const detail::AttributeTable*> m_attributeTable{nullptr};
  std::unique_ptr<detail::AttributeTable> m_attributeTableStorage;
  // Set only in a manager built for a test scope, before it is published.
  testing_internal::QueryWatch m_firstQueryWatch;
};

// ---------------------------------------------------------------------------
// Feature resolution. A template so that the query path and explanations run
// the same rules; the query path instantiates it with NoResolutionObserver.

template <class Observer>
bool FeatureManagerImpl::ResolveFeature(const std::string& name,
                                        Observer& observer) {
  using detail::FeatureSource;
  if (name.empty()) {
    observer.OnDecision(FeatureSource::kNone, false);
    return false;
  }
  bool recorded = false;
  const std::optional<bool> overridden = RecordAndFindOverride(name, recorded);
  observer.OnTracking(recorded);
  observer.OnOverride(overridden.has_value(), overridden.value_or(false));
  if (overridden) {
    observer.OnDecision(FeatureSource::kOverride, *overridden);
    return *overridden;
  }
  bool answer = false;
  if (LookupRuntimeFeature(name, answer, observer)) {
    observer.OnDecision(FeatureSource::kRuntime, answer);
    return answer;
  }
  if (LookupBuiltinFeature(name, answer, observer)) {
    observer.OnDecision(FeatureSource::kBuiltin, answer);
    return answer;
  }
  observer.OnDecision(FeatureSource::kNone, false);
  return false;
}

template <class Observer>
QVFeatureEnableStage::LifeCycleStage FeatureManagerImpl::ResolveFeatureStage(
    const std::string& name, Observer& observer) {
  using detail::StageSource;
  detail::StageFacts<Observer> seen(observer);
  if (!ResolveFeature(name, seen)) {
    observer.OnStage(StageSource::kDisabledAnswer);
    return QVFeatureEnableStage::Disabled;
  }
  // The runtime stage answers also for names not configurable in release;
  // the built-in stages are never consulted here.
  const QVFeatureEnableStage* runtime = seen.runtimeEntry;
  if (!seen.runtimeSearched) {
    const auto it = m_runtimeFeatures.find(name);
    if (it != m_runtimeFeatures.end()) runtime = &it->second;
  }
  if (runtime != nullptr) {
    observer.OnStage(StageSource::kRuntimeEntry);
    return runtime->getStage();
  }
  // Enabled and not in the runtime map: an override of true decided.
  observer.OnStage(seen.overridden ? StageSource::kOverride
                                   : StageSource::kNotReported);
  return seen.overridden ? QVFeatureEnableStage::Release
                         : QVFeatureEnableStage::Disabled;
}

template <class Observer>
void FeatureManagerImpl::ResolveFeatureProperties(
    const std::string& name, std::vector<FeatureProperty>& out,
    Observer& observer) {
  out.clear();
  IFeatureManager& self = *this;
  const bool reported = self.IsFeatureEnabled(name);
  observer.OnPropertiesReported(reported);
  if (!reported) return;
  const auto it = m_featureProperties.find(name);
  if (it != m_featureProperties.end()) out = it->second;
}

template <class Observer>
bool FeatureManagerImpl::AncestorsEnabled(const FeatureStageMap& map,
                                          detail::DocumentMap which,
                                          std::string_view name,
                                          Observer& observer) {
  bool enabled = true;
  detail::ForEachAncestorPath(name, [&](std::string_view ancestor) {
    const auto it = map.find(ancestor);
    const QVFeatureEnableStage* stage = it == map.end() ? nullptr : &it->second;
    observer.OnAncestor(which, ancestor, stage);
    if (stage != nullptr && !*stage) enabled = false;
    return enabled;  // the walk stops at the first disabled ancestor
  });
  return enabled;
}

// The answer of a document map depends on the ancestors only once the map
// holds the name, so the ancestor walk runs last: a name the map does not
// decide costs one search.
template <class Observer>
bool FeatureManagerImpl::LookupInDocument(const FeatureStageMap& map,
                                          detail::DocumentMap which,
                                          const std::string& name, bool& answer,
                                          Observer& observer) {
  const auto it = map.find(name);
  observer.OnEntry(which, it == map.end() ? nullptr : &it->second);
  if (it == map.end()) return false;
  answer = static_cast<bool>(it->second) &&
           AncestorsEnabled(map, which, name, observer);
  return true;
}

template <class Observer>
bool FeatureManagerImpl::LookupRuntimeFeature(const std::string& name,
                                              bool& answer,
                                              Observer& observer) const {
  // The runtime document decides only names marked configurable in release.
  const bool configurable = m_configurableInRelease.count(name) != 0;
  observer.OnConfigurable(configurable);
  return configurable &&
         LookupInDocument(m_runtimeFeatures, detail::DocumentMap::kRuntime,
                          name, answer, observer);
}

template <class Observer>
bool FeatureManagerImpl::LookupBuiltinFeature(const std::string& name,
                                              bool& answer,
                                              Observer& observer) const {
  return LookupInDocument(m_builtinFeatures, detail::DocumentMap::kBuiltin,
                          name, answer, observer);
}

}  // namespace qv

#endif  // QVFM_MANAGER_FEATURE_MANAGER_IMPL_H_
