// First queries while tracking is on: 10^5 distinct names asked once each of
// a fresh manager whose runtime document holds 10^5 features, either the
// document's own names (each first query fills the name's entry of the
// answer table) or names no source knows (each is recorded apart). Unknown
// names must cost about what known ones do: their record grows
// geometrically, so the run is linear.
#include <chrono>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_documents.h"
#include "qv/feature_manager.h"

namespace qv::bench {
namespace {

constexpr std::size_t kNames = 100000;

std::vector<std::string> KnownNames(IFeatureManager& manager) {
  std::set<std::string> all;
  manager.GetAllFeatureNames(all);
  std::vector<std::string> names(all.begin(), all.end());
  names.resize(std::min(names.size(), kNames));
  return names;
}

std::vector<std::string> UnknownNames() {
  std::vector<std::string> names;
  names.reserve(kNames);
  for (std::size_t i = 0; i < kNames; ++i) {
    names.push_back("NoSuchFeature/" + std::to_string(i));
  }
  return names;
}

void FirstQueries(benchmark::State& state, bool known) {
  static const std::string document = GeneratedDocument(kNames);
  const std::vector<std::string> unknown = UnknownNames();
  for (auto _ : state) {
    std::istringstream stream(document);
    if (InitFeatureManager(stream, "win", "") != kStatusSuccess) {
      state.SkipWithError("InitFeatureManager failed");
      return;
    }
    IFeatureManager& manager = *GetFeatureManager();
    const std::vector<std::string> names =
        known ? KnownNames(manager) : unknown;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& name : names) {
      benchmark::DoNotOptimize(manager.IsFeatureEnabled(name));
    }
    const auto stop = std::chrono::steady_clock::now();
    DeinitFeatureManager();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kNames));
}

BENCHMARK_CAPTURE(FirstQueries, known, true)
    ->Name("FirstQueries/tracking_on/known")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstQueries, unknown, false)
    ->Name("FirstQueries/tracking_on/unknown")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench
