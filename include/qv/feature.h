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
// Requires C++17 and nothing but standard headers.

#ifndef QV_FEATURE_H_
#define QV_FEATURE_H_

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "qv/feature_manager.h"

namespace qv {

// GetFeatureManager()->IsFeatureEnabled(std::string(name)), without making
// the string: whether the named feature is enabled, recorded as that call
// records it. False when the library is not initialised (nothing is
// recorded then) and for the empty name.
//
// Thread-safety: any thread, while no initialisation, tear-down or
// SetFeatureEnabled() runs.
QVFM_EXPORT bool IsFeatureEnabled(std::string_view name);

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
  // Copies `name`. Asks nothing yet.
  explicit Feature(std::string_view name);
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
  std::string_view name() const { return name_; }

 private:
  // Asks the manager and keeps the answer, packed with the generation it
  // belongs to; returns the packed answer.
  std::uint64_t Answer() const;

  std::string name_;
  mutable std::atomic<std::uint64_t> answer_{0};
};

}  // namespace qv

#endif  // QV_FEATURE_H_
