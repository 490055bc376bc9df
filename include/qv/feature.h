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

 private:
  // Asks the manager and keeps the answer, packed with the generation it
  // belongs to; returns the packed answer.
  std::uint64_t Answer() const;

  const char* name_;  // the library's copy; null for the empty name
  std::size_t length_;
  mutable std::atomic<std::uint64_t> answer_{0};
};

}  // namespace qv

#endif  // QV_FEATURE_H_
