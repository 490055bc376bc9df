// IsFeatureEnabled(), GetFeatureStage() and GetFeatureProperties() on the
// realistic managers, for every shape of name and both tracking states;
// their limit is the frozen probe (entry_point_benchmarks.cc), and the bare
// ordered-map searches are measured beside them at one thread.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bare_searches.h"
#include "query_setup.h"
#include "run_queries.h"

namespace qv::bench {
namespace {

void IsEnabled(benchmark::State& state, Tracking tracking,
               const FeatureShape* shape) {
  IFeatureManager& manager = RealisticManager(tracking);
  const std::string name = shape->name;
  RunQueries(state, [&] { return manager.IsFeatureEnabled(name); });
}

void BareIsEnabled(benchmark::State& state, Tracking tracking,
                   const FeatureShape* shape) {
  const BaselineMaps& maps = Baseline(tracking);
  const PlannedName name(shape->name);
  RunQueries(state, [&] { return BareIsFeatureEnabled(maps, name).enabled; });
}

void Stage(benchmark::State& state, Tracking tracking,
           const FeatureShape* shape) {
  IFeatureManager& manager = RealisticManager(tracking);
  const std::string name = shape->name;
  RunQueries(state, [&] { return manager.GetFeatureStage(name); });
}

void BareStage(benchmark::State& state, Tracking tracking,
               const FeatureShape* shape) {
  const BaselineMaps& maps = Baseline(tracking);
  const PlannedName name(shape->name);
  RunQueries(state, [&] { return BareGetFeatureStage(maps, name); });
}

// The host keeps its output vector between calls, as a host that queries on
// a hot path would.
void Properties(benchmark::State& state, Tracking tracking,
                const FeatureShape* shape) {
  IFeatureManager& manager = RealisticManager(tracking);
  const std::string name = shape->name;
  std::vector<FeatureProperty> out;
  RunQueries(state, [&] {
    manager.GetFeatureProperties(name, out);
    return out.size();
  });
}

void BareProperties(benchmark::State& state, Tracking tracking,
                    const FeatureShape* shape) {
  const BaselineMaps& maps = Baseline(tracking);
  const PlannedName name(shape->name);
  std::vector<FeatureProperty> out;
  RunQueries(state, [&] {
    BareGetFeatureProperties(maps, name, out);
    return out.size();
  });
}

using QueryBenchmark = void (*)(benchmark::State&, Tracking,
                                const FeatureShape*);

struct QueryPair {
  const char* query;
  QueryBenchmark library;
  QueryBenchmark bare;
};

[[maybe_unused]] const bool kRegistered = [] {
  const QueryPair pairs[] = {
      {"IsFeatureEnabled", IsEnabled, BareIsEnabled},
      {"GetFeatureStage", Stage, BareStage},
      {"GetFeatureProperties", Properties, BareProperties},
  };
  for (const QueryPair& pair : pairs) {
    for (const Tracking tracking : {Tracking::kEnded, Tracking::kOn}) {
      for (const FeatureShape& shape : FeatureShapes()) {
        const std::string suffix = std::string(pair.query) + "/" +
                                   TrackingLabel(tracking) + "/" + shape.label;
        benchmark::RegisterBenchmark(("Query/" + suffix).c_str(), pair.library,
                                     tracking, &shape)
            ->Apply(QueryThreads);
        // The ordered-map searches the table replaced, for comparison.
        benchmark::RegisterBenchmark(("Bare/" + suffix).c_str(), pair.bare,
                                     tracking, &shape)
            ->UseRealTime();
      }
    }
  }
  return true;
}();

}  // namespace
}  // namespace qv::bench
