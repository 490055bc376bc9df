// SPDX-License-Identifier: Apache-2.0
// Copyright (c) the qvfm authors.
//
// The usage ledger: which features this process has asked for, with what
// answer and why, which unknown names it asked for, and which defined
// features it never asked for. The dynamic twin of `qvfm refs`, which finds
// the names the code mentions; `qvfm refs --usage FILE` joins the two.
//
// Example:
//
//   #include <qv/feature_usage.h>
//
//   // At exit, or on a signal from the host's own tooling:
//   qv::WriteFeatureUsage("/var/tmp/myapp.qvfm-usage.json");
//
// Keeping the ledger costs one byte per feature of the answer table, set
// once on the first answer of its name (never written again, so the entries
// the host asks for often are only ever read), and a block of about 60 KiB
// reserved when the first unknown name is asked for or feature tracking
// ends, for the first 1,024 distinct unknown names asked for and a count of
// the rest. A name a document defines only after SetFeatureEnabled() moves
// from "unknown" to "queried". The answers listed are those the names give
// at the time of the snapshot.
//
// Requires C++17 and the standard library the library was built with (see
// qv/feature_manager.h).

#ifndef QV_FEATURE_USAGE_H_
#define QV_FEATURE_USAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "qv/feature.h"
#include "qv/feature_manager.h"

namespace qv {

// A snapshot of the usage ledger; it owns its strings. Every list is sorted
// by name, bytes compared as unsigned.
struct FeatureUsage {
  // One name asked for that a document or an override defines.
  struct Queried {
    std::string name;
    bool enabled = false;
    QVFeatureEnableStage::LifeCycleStage stage = QVFeatureEnableStage::Disabled;
    FeatureReason reason = FeatureReason::kUnknownName;
    // The entry, override or ancestor path that decided (FeatureDetail's
    // decidedBy); empty when nothing decided.
    std::string decidedBy;
  };
  std::vector<Queried> queried;
  // The first 1,024 distinct names asked for that nothing defines (the empty
  // name is never kept; once 16 KiB of names are kept, the rest are counted
  // instead), and how many more distinct ones there were, up to 2,048; names
  // are told apart by a 32-bit hash (see FeatureObserver in qv/feature.h).
  std::vector<std::string> unknown;
  std::uint64_t unknownDropped = 0;
  // The names a document defines that were never asked for.
  std::vector<std::string> neverQueried;
};

// The ledger of the current manager: empty without one. Throws
// std::bad_alloc when memory is exhausted.
//
// Thread-safety: any thread, while no initialisation or tear-down runs;
// queries running meanwhile may or may not be in the snapshot.
QVFM_EXPORT FeatureUsage GetFeatureUsage();

// Writes GetFeatureUsage() as JSON to the file at `path` (UTF-8), atomically:
// a temporary file in the same folder, then a rename over `path`. The file
// is an object with "format": 1, "platform", "queried" (objects with "name",
// "enabled", "stage" and "reason"), "unknown", "unknownDropped" and
// "neverQueried"; docs/usage.md describes it. Returns kStatusSuccess, or
// kStatusFailure (leaving `path` untouched) without a manager or when the
// file cannot be written. No exception leaves it.
//
// Thread-safety: as GetFeatureUsage().
QVFM_EXPORT int WriteFeatureUsage(const std::string& path);

}  // namespace qv

#endif  // QV_FEATURE_USAGE_H_
