// The realistic managers the query benchmarks ask, and the names they ask
// for.
#ifndef QVFM_BENCH_QUERY_SETUP_H_
#define QVFM_BENCH_QUERY_SETUP_H_

#include <map>
#include <string>
#include <vector>

#include "manager/feature_manager_impl.h"

namespace qv::bench {

// Whether the manager still records queried names (no final push yet), or
// a final push has ended tracking for both kinds.
enum class Tracking { kOn, kEnded };
const char* TrackingLabel(Tracking tracking);

// A feature name of one of the shapes a host meets, and the answer of
// IsFeatureEnabled() for it, which the setup checks.
struct FeatureShape {
  const char* label;
  std::string name;
  bool enabled;
};

// top_level and nested_2 are decided by the built-in document; nested_5,
// disabled_ancestor and configurable by the runtime document (they are
// configurable in release); unknown by no source.
const std::vector<FeatureShape>& FeatureShapes();

// The attribute lookups and the attribute names they are asked for: an
// attribute that was pushed (with a text that fits the lookup) or one that
// was not.
enum class AttributeLookup { kText, kInt, kDouble };
const char* AttributeLookupLabel(AttributeLookup lookup);
const std::string& AttributeName(AttributeLookup lookup, bool pushed);
const char* PushedLabel(bool pushed);

// The overrides pushed into every realistic manager.
const std::map<std::string, bool>& PushedFeatureOverrides();
const std::map<std::string, std::string>& PushedAttributeOverrides();

// The built-in document, the realistic runtime document (a few hundred
// features), 200 feature overrides and 100 attribute overrides. With
// tracking on they came in LocalRead pushes and every shape name and
// attribute name has been asked for once, so it is recorded; with tracking
// ended they came in Synced pushes. Built once, on first use, and kept for
// the life of the process.
FeatureManagerImpl& RealisticManager(Tracking tracking);

}  // namespace qv::bench

#endif  // QVFM_BENCH_QUERY_SETUP_H_
