// SPDX-License-Identifier: Apache-2.0
// Copyright (c) the qvfm authors.
//
// Feature checks that allocate nothing at the call site: a query taking a
// std::string_view, and a handle that keeps the answer of one feature.
//
// Example:
//
//   #include <qv/feature.h>
//
//   // May be defined before InitFeatureManager() runs.
//   static const qv::Feature kLiveCursors("Collaboration/LiveCursors");
//
//   if (kLiveCursors.IsEnabled()) { ... }
//   if (qv::IsFeatureEnabled("Collaboration/Comments")) { ... }
//
// Both answer exactly what the manager's IsFeatureEnabled() and
// GetFeatureStage() answer at that moment, and record the name the same way
// (see qv/feature_manager.h): until feature tracking ends, the first query of
// a name records it, so that no later override changes the answer.
//
// Cost: once feature tracking has ended, a query is one hash probe of the
// manager's table of final answers: no lock, no allocation. While tracking
// is on, the first query of a name takes the manager's lock to record it;
// every later query of that name is the same lock-free probe. A Feature
// handle, after its first call, answers from its own cached copy of the
// answer: one atomic load and a comparison.
//
// Standard-library ABI: the handle and the query pass only pointers,
// lengths and integers across the library boundary, and the handle's layout
// (a pointer, a length and a 64-bit atomic) is the same in every standard
// library, so a host built against libc++ or libstdc++'s old string ABI may
// use them with a library built against libstdc++'s C++11 ABI. The
// std::string_view forms are inline and reach the library through the
// (pointer, length) entry points. This header does not include
// qv/feature_manager.h, which such a host cannot include.
//
// Requires C++17 and nothing but standard headers.

#ifndef QV_FEATURE_H_
#define QV_FEATURE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qv/enable_stage.h"

namespace qv {

// The length parameter of the exported (pointer, length) entry points: a
// fixed type rather than std::size_t, so that each entry point has one
// symbol on every platform (std::size_t is unsigned long on Linux and
// unsigned long long on 64-bit Windows, and the two mangle differently).
using QVFMLength = unsigned long long;

// GetFeatureManager()->IsFeatureEnabled(std::string(name, length)), without
// making the string: whether the feature named by the `length` bytes at
// `name` is enabled, recorded as that call records it. False when the
// library is not initialised (nothing is recorded then) and for the empty
// name (also a null `name`). Does not keep `name`.
//
// Thread-safety: any thread, while no initialisation, tear-down or
// SetFeatureEnabled() runs.
QVFM_EXPORT bool IsFeatureEnabled(const char* name, QVFMLength length);

// The same query for a view.
inline bool IsFeatureEnabled(std::string_view name) {
  return IsFeatureEnabled(name.data(), name.size());
}

struct FeatureDetail;

// A handle of one feature, named when it is made. It asks the global
// manager, whichever manager that is at the time of the call: a handle may
// be made before InitFeatureManager() (as a static, say) and used across
// DeinitFeatureManager() and a new InitFeatureManager().
//
// Each call answers exactly as IsFeatureEnabled(name()) or
// GetFeatureStage(name()) of the current manager would, and the first one
// records the name as they do. An answer, once given, stays the answer until
// IFeatureManager::SetFeatureEnabled(), DeinitFeatureManager() or
// InitFeatureManager() runs, so the handle keeps it and the calls after the
// first one read only the handle (no lock, no allocation, no shared cache
// line written); those three calls invalidate every handle's copy.
//
// Thread-safety: any number of threads may use one handle at once, while no
// initialisation, tear-down or SetFeatureEnabled() runs.
class QVFM_EXPORT Feature {
 public:
  // Copies the `length` bytes at `name` (a null `name`: the empty name) into
  // memory the library allocates (and frees in the destructor). Asks nothing
  // yet. Throws std::bad_alloc when memory is exhausted.
  Feature(const char* name, QVFMLength length);
  // The same for a view.
  explicit Feature(std::string_view name) : Feature(name.data(), name.size()) {}
  // Copies the name; the copy keeps no answer.
  Feature(const Feature& other);
  Feature& operator=(const Feature&) = delete;
  ~Feature();

  // Whether the feature is enabled; false without a manager.
  bool IsEnabled() const;

  // The stage GetFeatureStage() reports: for an enabled feature its stage in
  // the runtime document, else Release if an override enables it, else
  // Disabled; Disabled for every feature that is not enabled and without a
  // manager.
  QVFeatureEnableStage::LifeCycleStage GetStage() const;

  // The name the handle was made with. Valid while the handle lives.
  std::string_view name() const { return {name_, length_}; }

  // GetFeatureDetail(name()): the answer with its reason, recorded as
  // IsEnabled() records it. Inline (see below).
  FeatureDetail GetDetail() const;

 private:
  // Asks the manager and keeps the answer, packed with the generation it
  // belongs to; returns the packed answer.
  std::uint64_t Answer() const;

  const char* name_;  // the library's copy; null for the empty name
  std::size_t length_;
  mutable std::atomic<std::uint64_t> answer_{0};
};

// Why a feature answers as it does: the step of the resolution that decided
// (as `qvfm explain` names it), what FeatureDetail::decidedBy then holds,
// and the OpenTelemetry `feature_flag.result.reason` each one maps to.
//
//   reason             OTel             decidedBy  decided by
//   kOverride          targeting_match  the name   a remote override of the
//                                                  name (also a feature the
//                                                  test kit pins)
//   kRuntimeDocument   static           the name   the runtime document's
//                                                  entry, marked
//                                                  configurable in release
//   kBuiltinDocument   default          the name   the built-in document's
//                                                  entry
//   kAncestorDisabled  disabled         the path   an ancestor path the
//                                                  deciding document holds
//                                                  is disabled (the first,
//                                                  top-level first)
//   kStageDisabled     disabled         the name   the deciding entry's own
//                                                  stage is Disabled
//   kNotConfigurable   default          see below  the runtime document
//                                                  holds the name without
//                                                  marking it configurable
//                                                  in release: that entry
//                                                  was ignored
//   kUnknownName       error            empty      no document or override
//                                                  knows the name
//   kEmptyName         error            empty      the empty name
//   kNoManager         error            empty      the library is not
//                                                  initialised
//
// kNotConfigurable: the built-in document then decided if it holds the
// name (decidedBy is its entry, or the disabled ancestor that blocks it
// there), else nothing did (decidedBy is empty and the answer disabled).
// GetFeatureStage() still reports the ignored runtime entry's stage for an
// enabled name.
enum class FeatureReason : int {
  kOverride = 0,
  kRuntimeDocument = 1,
  kBuiltinDocument = 2,
  kAncestorDisabled = 3,
  kStageDisabled = 4,
  kNotConfigurable = 5,
  kUnknownName = 6,
  kEmptyName = 7,
  kNoManager = 8,
};

// An answer of the library with its reason. `enabled` and `stage` are
// exactly what IsFeatureEnabled() and GetFeatureStage() answer for the name.
// `decidedBy` is the document entry, override or ancestor path that decided
// (see FeatureReason), a view into the manager's storage valid until
// DeinitFeatureManager(); empty when nothing decided. The reason is kept
// with the answer, so a detail costs about what the query costs.
//
// Thread-safety: a plain value.
struct FeatureDetail {
  bool enabled;
  QVFeatureEnableStage::LifeCycleStage stage;
  FeatureReason reason;
  std::string_view decidedBy;
};

// The detail as it crosses the library boundary: pointers, lengths and ints
// only, the same layout in every standard library (std::string_view is not).
struct FeatureDetailData {
  const char* decidedBy;
  QVFMLength decidedByLength;
  int enabled;  // 0 or 1
  int stage;    // a QVFeatureEnableStage::LifeCycleStage
  int reason;   // a FeatureReason
};

// Fills `*out` with the detail of the feature named by the `length` bytes at
// `name` (a null `name`: the empty name), recorded exactly as
// IsFeatureEnabled(name, length) records it; reason kNoManager when the
// library is not initialised. Allocates nothing once the name is recorded
// or tracking has ended (as the query); does not keep `name`. Does nothing
// when `out` is null.
//
// Thread-safety: as IsFeatureEnabled(const char*, QVFMLength).
QVFM_EXPORT void GetFeatureDetail(const char* name, QVFMLength length,
                                  FeatureDetailData* out);

// The detail of a feature as a value.
inline FeatureDetail ToFeatureDetail(const FeatureDetailData& data) {
  return {data.enabled != 0,
          static_cast<QVFeatureEnableStage::LifeCycleStage>(data.stage),
          static_cast<FeatureReason>(data.reason),
          std::string_view(data.decidedBy, data.decidedByLength)};
}

// GetFeatureDetail() for a view: the answer, the stage and why.
inline FeatureDetail GetFeatureDetail(std::string_view name) {
  FeatureDetailData data{};
  GetFeatureDetail(name.data(), name.size(), &data);
  return ToFeatureDetail(data);
}

inline FeatureDetail Feature::GetDetail() const {
  return GetFeatureDetail(name());
}

// Told of the first answer of each name, once per name per manager: an exact
// exposure event, since an answer once given never changes (until
// IFeatureManager::SetFeatureEnabled(), after which a name already told is
// not told again).
//
// OnFirstAnswer() runs on the querying thread, on the query that first
// answers the name (through any entry point: the manager's interface, the
// std::string_view query, a Feature handle, GetFeatureDetail() or the C
// interface), outside every lock of the library, before that query returns.
// Queries of the same name on other threads meanwhile may return first
// (with the same answer); the observer is called on one thread only per
// name, but for different names on several threads at once, so it must be
// thread-safe itself. It may query features (those queries may call it
// again, for their own names); it cannot change any answer. `name` and
// `detail.decidedBy` are valid during the call only. Queries without a
// manager tell nothing; the empty name is told once, as kEmptyName.
//
// Unknown names. The library remembers which unknown names it has told in
// fixed room (qv/feature_usage.h), telling them apart by a 32-bit hash: the
// first 1,024 distinct ones are also kept by name, the next 2,048 only
// counted (a name whose hash equals that of one already noted is taken for
// it and not told). Beyond those, unknown names are neither told nor
// counted: a query of an unknown name costs a probe of the table and one of
// an array of hashes, and takes no lock, however often it is repeated.
//
// Cost: a query whose name has been answered before reads one byte more
// than without the ledger and never reads the observer; the first answer
// of a name takes a lock of its own once (not the feature lock). With or
// without an observer, the queries after the first answer cost the same.
class FeatureObserver {
 public:
  virtual ~FeatureObserver() = default;
  virtual void OnFirstAnswer(std::string_view name,
                             const FeatureDetail& detail) noexcept = 0;
};

// The observer as the library calls it, with a context pointer.
using FeatureObserverFunction = void (*)(void* context, const char* name,
                                         QVFMLength length,
                                         const FeatureDetailData* detail);

// Sets the function told of every first answer from now on (null removes
// it); replaces any observer set before, also one set through the C
// interface. The caller owns `context` and keeps it alive until the
// function is removed or replaced or DeinitFeatureManager() runs.
//
// Thread-safety: while no query, initialisation or tear-down runs.
QVFM_EXPORT void SetFeatureObserverFunction(FeatureObserverFunction function,
                                            void* context);

// Sets `observer` (null removes it). The host owns the observer and keeps it
// alive until it is removed or replaced or DeinitFeatureManager() runs.
//
// Thread-safety: while no query, initialisation or tear-down runs.
inline void SetFeatureObserver(FeatureObserver* observer) {
  if (observer == nullptr) {
    SetFeatureObserverFunction(nullptr, nullptr);
    return;
  }
  SetFeatureObserverFunction(
      [](void* context, const char* name, QVFMLength length,
         const FeatureDetailData* detail) {
        static_cast<FeatureObserver*>(context)->OnFirstAnswer(
            std::string_view(name, length), ToFeatureDetail(*detail));
      },
      observer);
}

}  // namespace qv

#endif  // QV_FEATURE_H_
