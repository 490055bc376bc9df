// The baseline of the attribute lookups while attribute tracking is on,
// which take the attribute lock and search the override map: the same lock,
// record search and map search on a copy of a realistic manager's map, with
// nothing around them. The ratio of the two is the overhead of everything
// else a locked lookup does.
#ifndef QVFM_BENCH_ATTRIBUTE_BASELINE_H_
#define QVFM_BENCH_ATTRIBUTE_BASELINE_H_

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

#include "manager/feature_manager_impl.h"
#include "query_setup.h"

namespace qv::bench {

// A copy of a realistic manager's attribute overrides, an ordered container
// with std::less<> searched with string views, and the lock and record that
// a lookup takes while tracking is on.
struct BaselineMaps {
  explicit BaselineMaps(Tracking tracking);
  BaselineMaps(const BaselineMaps&) = delete;
  BaselineMaps& operator=(const BaselineMaps&) = delete;

  bool tracking;
  std::map<std::string, std::string, std::less<>> attributes;
  alignas(64) mutable std::mutex attributeLock;
  std::unordered_set<std::string> recordedAttributes;
};

// Built once from RealisticManager(tracking); aborts if any bare answer
// differs from the manager's, so that a baseline never measures other work.
const BaselineMaps& Baseline(Tracking tracking);

// attributeLock, a find in recordedAttributes while tracking is on, the
// attribute map, and the copy or the conversion the lookup requires (the
// conversion saves and restores errno, as std::stoi does).
std::string BareGetFeatureAttribute(const BaselineMaps& maps,
                                    const std::string& name,
                                    const std::string& defaultValue);
int BareGetFeatureAttributeInt(const BaselineMaps& maps,
                               const std::string& name, int defaultValue);
double BareGetFeatureAttributeDouble(const BaselineMaps& maps,
                                     const std::string& name,
                                     double defaultValue);

}  // namespace qv::bench

#endif  // QVFM_BENCH_ATTRIBUTE_BASELINE_H_
