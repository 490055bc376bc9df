// qvfm_is_enabled() beside the C++ query it stands for, on the realistic
// managers, for every shape of name and both tracking states: the cost of
// the C layer (the name's bytes and length passed down as a view) on top of
// the manager's own.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "api/global_manager.h"
#include "query_setup.h"
#include "qv/feature_manager_c.h"
#include "run_queries.h"

namespace qv::bench {
namespace {

// The C functions reach the library's global manager, so each run makes a
// realistic manager the global one and withdraws it afterwards (it is never
// destroyed). Nothing else runs meanwhile.
void Install(Tracking tracking) {
  if (detail::g_featureManager != nullptr) {
    std::fputs("benchmark setup failed: a global manager exists\n", stderr);
    std::abort();
  }
  detail::g_featureManager = &RealisticManager(tracking);
}
void InstallTrackingOn(const benchmark::State&) { Install(Tracking::kOn); }
void InstallTrackingEnded(const benchmark::State&) {
  Install(Tracking::kEnded);
}
void Withdraw(const benchmark::State&) { detail::g_featureManager = nullptr; }

// The C host holds the name as bytes and a length.
void CIsEnabled(benchmark::State& state, const FeatureShape* shape) {
  const std::string name = shape->name;
  const char* data = name.data();
  const size_t size = name.size();
  RunQueries(state, [&] { return qvfm_is_enabled(data, size); });
}

// The C++ host holds a std::string and calls through the interface.
void CppIsEnabled(benchmark::State& state, const FeatureShape* shape) {
  const std::string name = shape->name;
  IFeatureManager* manager = GetFeatureManager();
  RunQueries(state, [&] { return manager->IsFeatureEnabled(name); });
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const Tracking tracking : {Tracking::kEnded, Tracking::kOn}) {
    for (const FeatureShape& shape : FeatureShapes()) {
      const std::string suffix =
          std::string(TrackingLabel(tracking)) + "/" + shape.label;
      for (const bool viaC : {true, false}) {
        const std::string name =
            std::string("CInterface/") +
            (viaC ? "qvfm_is_enabled/" : "IsFeatureEnabled/") + suffix;
        benchmark::RegisterBenchmark(name.c_str(),
                                     viaC ? CIsEnabled : CppIsEnabled, &shape)
            ->Setup(tracking == Tracking::kOn ? InstallTrackingOn
                                              : InstallTrackingEnded)
            ->Teardown(Withdraw)
            ->Threads(1)
            ->Threads(8)
            ->UseRealTime();
      }
    }
  }
  return true;
}();

}  // namespace
}  // namespace qv::bench
