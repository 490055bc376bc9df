// The three attribute lookups on the realistic managers, each beside its
// baseline of lock, map search and copy or conversion.
#include <string>

#include <benchmark/benchmark.h>

#include "attribute_baseline.h"
#include "query_setup.h"
#include "run_queries.h"

namespace qv::bench {
namespace {

// The defaults a host passes; the text default fits the short-string buffer,
// like the pushed text, so a copy of either allocates nothing.
const std::string kTextDefault = "gray";
// The numeric defaults are passed alike to the manager and to the baseline, so both sides of a
// pair do the same work.
constexpr int kIntDefault = 128;
constexpr double kDoubleDefault = 1.0;

// The name is built and the kind of lookup chosen before RunQueries is called, so the callable it
// receives holds a single lookup and no switch.
void Lookup(benchmark::State& state, Tracking tracking, AttributeLookup lookup,
            bool pushed) {
  IFeatureManager& manager = RealisticManager(tracking);
  const std::string name = AttributeName(lookup, pushed);
  switch (lookup) {
    case AttributeLookup::kText:
      RunQueries(state, [&] {
        return manager.GetFeatureAttribute(name, kTextDefault);
      });
      break;
    case AttributeLookup::kInt:
      RunQueries(state, [&] {
        return manager.GetFeatureAttributeInt(name, kIntDefault);
      });
      break;
    case AttributeLookup::kDouble:
      RunQueries(state, [&] {
        return manager.GetFeatureAttributeDouble(name, kDoubleDefault);
      });
      break;
  }
}

// Mirrors Lookup case by case; a change to one needs the same change in the other, or the ratio of
// the two stops being meaningful.
void BareLookup(benchmark::State& state, Tracking tracking,
                AttributeLookup lookup, bool pushed) {
  // The first call builds and verifies the baselines, so it is made ahead of RunQueries.
  const BaselineMaps& maps = Baseline(tracking);
  const std::string name = AttributeName(lookup, pushed);
  switch (lookup) {
    case AttributeLookup::kText:
      RunQueries(state, [&] {
        return BareGetFeatureAttribute(maps, name, kTextDefault);
      });
      break;
    case AttributeLookup::kInt:
      RunQueries(state, [&] {
        return BareGetFeatureAttributeInt(maps, name, kIntDefault);
      });
      break;
    case AttributeLookup::kDouble:
      RunQueries(state, [&] {
        return BareGetFeatureAttributeDouble(maps, name, kDoubleDefault);
      });
      break;
  }
}

// Initialising this constant registers the benchmarks before main() runs. Three lookups, two
// tracking states and two kinds of name make 12 combinations, each registered as a "Query/" and
// "Bare/" pair with a common suffix.
[[maybe_unused]] const bool kRegistered = [] {
  for (const AttributeLookup lookup :
       {AttributeLookup::kText, AttributeLookup::kInt,
        AttributeLookup::kDouble}) {
    for (const Tracking tracking : {Tracking::kEnded, Tracking::kOn}) {
      for (const bool pushed : {true, false}) {
        const std::string suffix = std::string(AttributeLookupLabel(lookup)) +
                                   "/" + TrackingLabel(tracking) + "/" +
                                   PushedLabel(pushed);
        // The library copies the name, so the temporary string may end with this statement.
        benchmark::RegisterBenchmark(("Query/" + suffix).c_str(), Lookup,
                                     tracking, lookup, pushed)
            ->Apply(QueryThreads);
        // No thread count is set here, so the baseline runs on the default single thread, measured
        // by wall clock.
        benchmark::RegisterBenchmark(("Bare/" + suffix).c_str(), BareLookup,
                                     tracking, lookup, pushed)
            ->UseRealTime();
      }
    }
  }
  // The value carries nothing; it only gives the initialiser something to store.
  return true;
}();

}  // namespace
}  // namespace qv::bench
