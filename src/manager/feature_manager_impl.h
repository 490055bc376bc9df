// The one implementation of IFeatureManager: its state, and the functions
// each of its files holds. feature_manager_impl.cc: construction and
// SetFeatureEnabled(); feature_queries.cc: the feature queries;
// feature_recording.cc: the recording of queried names while tracking is on;
// override_application.cc: the override pushes; attribute_lookup.cc: the
// attribute lookups. The lock-free reads are argued in frozen_answers.h, the
// rules every query follows are in feature_rules.h.
#ifndef QVFM_MANAGER_FEATURE_MANAGER_IMPL_H_
#define QVFM_MANAGER_FEATURE_MANAGER_IMPL_H_

#include <atomic>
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
#include "manager/feature_answer.h"
#include "manager/feature_maps.h"
#include "manager/frozen_answers.h"
#include "manager/scope_pins.h"
#include "manager/usage_ledger.h"
#include "qv/feature.h"
#include "qv/feature_manager.h"
#include "qv/feature_usage.h"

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
  // Throws DocumentError (documents/document_error.h) for a document that
  // cannot be read or parsed, std::runtime_error for a built-in document that
  // cannot be decoded.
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
  // The usage ledger's snapshot (usage_snapshot.cc): every name answered,
  // with its answer now, the unknown names and the defined names never
  // answered. Throws std::bad_alloc.
  FeatureUsage Usage();
  // The answer of `name` with its reason (qv::GetFeatureDetail()) into
  // `out`, by the same path and recording as AnswerFeature(). Allocates
  // nothing once the name is recorded or tracking has ended (as
  // AnswerFeature()). Written in place: a copy of the fields just stored
  // would cost the queries' time again in stalled loads.
  void DetailFeature(std::string_view name, FeatureDetailData& out);
  // The frozen answer table queries use, or null; for tools and tests.
  const detail::FeatureAnswerTable* AnswerTable() const {
    return m_frozenAnswers.Table();
  }
  // The bytes of every answer table the manager keeps, the published one
  // included; for the benchmarks.
  std::size_t KeptAnswerTableBytes() const {
    return m_frozenAnswers.KeptBytes();
  }
  // For a manager built for a test scope, before it is published: the
  // pinned overrides, whose names count as asked for from the start, and the
  // watch of first queries (scope_pins.h). Not for any other manager.
  void PinForScope(FeatureOverrideMap features, AttributeOverrideMap attributes,
                   testing_internal::QueryWatch watch);
  bool HasAttributeTable() const {
    return m_frozenAttributes.Table() != nullptr;
  }

  // The recording step of every feature query: records `name` while feature
  // tracking is on and searches the override map, as one critical section;
  // without tracking, searches without a lock. `recorded` tells whether
  // tracking was on. The resolution over the maps (feature_resolution.h)
  // starts with it. When an override is found and `key` is not null, *key
  // is the override map's key of the name.
  std::optional<bool> RecordAndFindOverride(const std::string& name,
                                            bool& recorded,
                                            std::string_view* key = nullptr);
  // The document maps as the rules' lookups and the answer table take them.
  detail::AnswerSources DocumentMaps() const {
    return {m_runtimeFeatures, m_builtinFeatures, m_configurableInRelease,
            m_featureProperties};
  }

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

  // Queries (feature_queries.cc). Every query's path, handing out a
  // detail::FeatureAnswer or a FeatureDetailData (see detail::Take()).
  template <class Answer>
  Answer Resolve(std::string_view name);
  // The map path: the resolution over the maps, for a manager without a
  // table.
  detail::FullAnswer AnswerByMaps(const std::string& name);

  // Recording (feature_recording.cc). Records `name` while tracking is on
  // and calls then(recorded) in the same critical section.
  template <class Then>
  auto WhileRecording(const std::string& name, Then&& then)
      -> decltype(then(false));
  // The first query of a name the table cannot answer yet: records it and
  // searches the override as one critical section, and keeps the verdict
  // for the lock-free queries that follow.
  detail::FullAnswer RecordAndAnswer(std::string_view name, std::uint32_t hash,
                                     const detail::AnswerEntry* entry);

  // First answers (first_answers.cc). Takes the ledger's lock: whether
  // this query is the first answer of `name` (hashed `hash`), marked in the
  // current table's entry, or else among the ledger's names (`defined`: a
  // document or an override defines it).
  bool ClaimFirstAnswer(std::string_view name, std::uint32_t hash,
                        bool defined);
  // Tells the observer, if one is set, of the first answer of `name`;
  // outside every lock.
  static void TellFirstAnswer(std::string_view name,
                              const FeatureDetailData& detail);
  // The empty name's first answer, told once.
  void NoteEmptyName();
  // Under the ledger's lock, before `to` is published: marks each entry of
  // `to` whose name was answered, in `from` (the table it replaces, or
  // null) or among the ledger's names.
  void CarryAnswerMarks(const detail::FeatureAnswerTable* from,
                        const detail::FeatureAnswerTable& to);
  void CarryAnswerMark(const detail::FeatureAnswerTable* from,
                       const detail::AnswerEntry& entry);
  // Whether a document map or the override map holds `name`; takes the
  // feature lock while tracking is on.
  bool IsDefined(std::string_view name);
  // Whether the runtime or the built-in map holds `name`.
  bool IsDocumented(std::string_view name) const;
  // The snapshot's parts (usage_snapshot.cc), under the ledger's lock: the
  // table's marks, or without a table the documents' names.
  void UsageOfTable(const detail::FeatureAnswerTable& table,
                    FeatureUsage& usage);
  void UsageOfMaps(FeatureUsage& usage);

  // The frozen tables. Built at construction (feature_manager_impl.cc;
  // throws std::bad_alloc like the rest of it), patched by
  // SetFeatureEnabled() (same file), frozen by the pushes that end tracking
  // (override_application.cc, attribute_lookup.cc). Each but the build
  // leaves the queries on the map path (or the lock) when memory runs out.
  void BuildAnswerTable();
  void PatchAnswerTable(std::string_view name, bool enabled,
                        const std::vector<std::string>& flippedPaths) noexcept;
  void FreezeAttributeTable() noexcept;
  // After every push and SetFeatureEnabled() (override_application.cc):
  // freezes the answer table once tracking has ended, and builds it again
  // when none is published because memory ran out earlier, so that the
  // queries return to one probe. Leaves everything as it was when memory
  // runs out again.
  void UpdateAnswerTable() noexcept;
  // The entry of the frozen attribute table for `name`; `frozen` tells
  // whether there is a table (without one the lookups take the lock).
  const detail::AttributeEntry* FindFrozenAttribute(std::string_view name,
                                                    bool& frozen) const;

  // Attributes (attribute_lookup.cc). The lookups share everything but the
  // conversion of the text.
  template <class Convert>
  auto LookupAttribute(std::string_view name, Convert&& convert)
      -> decltype(convert(static_cast<const std::string*>(nullptr)));

  // Overrides (override_application.cc). Push bodies; they may throw, the
  // public wrappers turn that into status.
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
  // feature tracking, patched by SetFeatureEnabled(); the verdicts of
  // recorded names, kept under m_featureLock and read without it. The
  // writers and the readers are argued in frozen_answers.h.
  detail::FrozenAnswers m_frozenAnswers;
  // Serialises UpdateAnswerTable(), which pushes on any thread run.
  std::mutex m_tableLock;
  // Published once by the push that ends attribute tracking.
  detail::FrozenAttributes m_frozenAttributes;
  // Set only in a manager built for a test scope, before it is published.
  testing_internal::QueryWatch m_firstQueryWatch;
  // The usage ledger's names outside the answer tables, and its lock, under
  // which every first answer is claimed (first_answers.cc).
  detail::UsageLedger m_usage;
  // Set once, by the empty name's first answer.
  std::atomic<bool> m_emptyNameAnswered{false};
};

}  // namespace qv

#endif  // QVFM_MANAGER_FEATURE_MANAGER_IMPL_H_
