// IsFeatureEnabled(), GetFeatureStage() and GetFeatureProperties() on the
// realistic managers, for every shape of name and both tracking states;
// their limit is the frozen probe (entry_point_benchmarks.cc).
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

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

void Stage(benchmark::State& state, Tracking tracking,
           const FeatureShape* shape) {
  IFeatureManager& manager = RealisticManager(tracking);
  const std::string name = shape->name;
  RunQueries(state, [&] { return manager.GetFeatureStage(name); });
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

using QueryBenchmark = void (*)(benchmark::State&, Tracking,
                                const FeatureShape*);

struct NamedQuery {
  const char* query;
  QueryBenchmark library;
};

[[maybe_unused]] const bool kRegistered = [] {
  const NamedQuery queries[] = {
      {"IsFeatureEnabled", IsEnabled},
      {"GetFeatureStage", Stage},
      {"GetFeatureProperties", Properties},
  };
  for (const NamedQuery& pair : queries) {
    for (const Tracking tracking : {Tracking::kEnded, Tracking::kOn}) {
      for (const FeatureShape& shape : FeatureShapes()) {
        const std::string suffix = std::string(pair.query) + "/" +
                                   TrackingLabel(tracking) + "/" + shape.label;
        benchmark::RegisterBenchmark(("Query/" + suffix).c_str(), pair.library,
                                     tracking, &shape)
            ->Apply(QueryThreads);
      }
    }
  }
  return true;
}();

}  // namespace
}  // namespace qv::bench
