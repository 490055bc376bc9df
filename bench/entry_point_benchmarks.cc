// The entry points of qv/feature.h and the frozen-probe baselines every
// query is judged against.
//
// qv::IsFeatureEnabled(std::string_view) and qv::Feature ask the global
// manager: for their benchmarks the first thread installs the realistic
// manager as the global one before the timed loop and takes it out after it
// (the loop starts and ends with all threads at a barrier).
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "api/global_manager.h"
#include "frozen_probe.h"
#include "query_setup.h"
#include "qv/feature.h"
#include "run_queries.h"

namespace qv::bench {
namespace {

// Runs `query` with `manager` as the global manager.
template <class Query>
void RunWithGlobalManager(benchmark::State& state, FeatureManagerImpl& manager,
                          Query&& query) {
  if (state.thread_index() == 0) detail::g_featureManager = &manager;
  const AllocationMeter meter;
  for (auto _ : state) {
    benchmark::DoNotOptimize(query());
  }
  meter.Report(state);
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) detail::g_featureManager = nullptr;
}

void ViewIsEnabled(benchmark::State& state, Tracking tracking,
                   const FeatureShape* shape) {
  const std::string_view name = shape->name;
  FeatureManagerImpl& manager = RealisticManager(tracking);
  if (tracking == Tracking::kEnded) {
    RunWithGlobalManager(state, manager,
                         [&] { return qv::IsFeatureEnabled(name); });
  } else {
    // The same path without the global pointer: while tracking is on the
    // global manager would have to be the tracking one.
    RunQueries(state, [&] { return manager.AnswerFeature(name).enabled; });
  }
}

// The detail of the same name on the same manager, once tracking has ended:
// judged against ViewIsEnabled().
void ViewDetail(benchmark::State& state, const FeatureShape* shape) {
  const std::string_view name = shape->name;
  RunWithGlobalManager(state, RealisticManager(Tracking::kEnded),
                       [&] { return qv::GetFeatureDetail(name); });
}

// One handle per shape, shared by all threads as a host's static would be.
const Feature& Handle(const FeatureShape* shape) {
  static auto* const handles = new std::deque<Feature>();
  static auto* const shapes = new std::deque<const FeatureShape*>();
  for (std::size_t i = 0; i < shapes->size(); ++i) {
    if ((*shapes)[i] == shape) return (*handles)[i];
  }
  shapes->push_back(shape);
  return handles->emplace_back(shape->name);
}

void HandleIsEnabled(benchmark::State& state, const FeatureShape* shape) {
  const Feature& handle = Handle(shape);
  RunWithGlobalManager(state, RealisticManager(Tracking::kEnded),
                       [&] { return handle.IsEnabled(); });
}

void FrozenIsEnabled(benchmark::State& state, Tracking tracking,
                     const FeatureShape* shape) {
  const FrozenProbe& probe = Frozen(tracking);
  const std::string name = shape->name;
  RunQueries(state, [&] { return ProbeIsEnabled(probe, name); });
}

void FrozenStage(benchmark::State& state, Tracking tracking,
                 const FeatureShape* shape) {
  const FrozenProbe& probe = Frozen(tracking);
  const std::string name = shape->name;
  RunQueries(state, [&] { return ProbeStage(probe, name); });
}

void FrozenProperties(benchmark::State& state, Tracking tracking,
                      const FeatureShape* shape) {
  const FrozenProbe& probe = Frozen(tracking);
  const std::string name = shape->name;
  std::vector<FeatureProperty> out;
  RunQueries(state, [&] {
    ProbeProperties(probe, name, out);
    return out.size();
  });
}

// The defaults match those of attribute_benchmarks.cc.
void FrozenAttributeLookup(benchmark::State& state, Tracking tracking,
                           AttributeLookup lookup, bool pushed) {
  const FrozenProbe& probe = Frozen(tracking);
  const std::string name = AttributeName(lookup, pushed);
  const std::string textDefault = "gray";
  switch (lookup) {
    case AttributeLookup::kText:
      RunQueries(state, [&] {
        const FrozenAttribute* found = ProbeAttribute(probe, name);
        return found == nullptr ? textDefault : found->text;
      });
      break;
    case AttributeLookup::kInt:
      RunQueries(state, [&] {
        const FrozenAttribute* found = ProbeAttribute(probe, name);
        return found == nullptr ? 128 : found->intValue.value_or(128);
      });
      break;
    case AttributeLookup::kDouble:
      RunQueries(state, [&] {
        const FrozenAttribute* found = ProbeAttribute(probe, name);
        return found == nullptr ? 1.0 : found->doubleValue.value_or(1.0);
      });
      break;
  }
}

// The table's size: built from the realistic manager's maps.
void AnswerTableBytes(benchmark::State& state) {
  const detail::FeatureAnswerTable* table =
      RealisticManager(Tracking::kEnded).AnswerTable();
  for (auto _ : state) benchmark::DoNotOptimize(table);
  state.counters["bytes_per_feature"] = static_cast<double>(table->ByteSize()) /
                                        static_cast<double>(table->size());
  state.counters["features"] = static_cast<double>(table->size());
}

// Building the table from the built-in document's maps alone, as every
// InitFeatureManager() does.
void AnswerTableBuild(benchmark::State& state) {
  static FeatureManagerImpl* const builtinOnly = [] {
    std::istringstream empty;
    return new FeatureManagerImpl(empty, "win", "");
  }();
  const detail::AnswerSources sources{
      builtinOnly->RuntimeFeatures(), builtinOnly->BuiltinFeatures(),
      builtinOnly->ConfigurableInRelease(), builtinOnly->FeatureProperties()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(detail::FeatureAnswerTable::Build(sources));
  }
  state.counters["features"] =
      static_cast<double>(builtinOnly->BuiltinFeatures().size());
}

using ShapeBenchmark = void (*)(benchmark::State&, Tracking,
                                const FeatureShape*);

[[maybe_unused]] const bool kRegistered = [] {
  const std::pair<const char*, ShapeBenchmark> probes[] = {
      {"IsFeatureEnabled", FrozenIsEnabled},
      {"GetFeatureStage", FrozenStage},
      {"GetFeatureProperties", FrozenProperties},
  };
  for (const Tracking tracking : {Tracking::kEnded, Tracking::kOn}) {
    const std::string state = TrackingLabel(tracking);
    for (const FeatureShape& shape : FeatureShapes()) {
      for (const auto& [query, run] : probes) {
        benchmark::RegisterBenchmark(
            ("Frozen/" + std::string(query) + "/" + state + "/" + shape.label)
                .c_str(),
            run, tracking, &shape)
            ->Apply(QueryThreads);
      }
      benchmark::RegisterBenchmark(
          ("View/IsFeatureEnabled/" + state + "/" + shape.label).c_str(),
          ViewIsEnabled, tracking, &shape)
          ->Apply(QueryThreads);
    }
    for (const AttributeLookup lookup :
         {AttributeLookup::kText, AttributeLookup::kInt,
          AttributeLookup::kDouble}) {
      for (const bool pushed : {true, false}) {
        benchmark::RegisterBenchmark(
            ("Frozen/" + std::string(AttributeLookupLabel(lookup)) + "/" +
             state + "/" + PushedLabel(pushed))
                .c_str(),
            FrozenAttributeLookup, tracking, lookup, pushed)
            ->Apply(QueryThreads);
      }
    }
  }
  for (const FeatureShape& shape : FeatureShapes()) {
    benchmark::RegisterBenchmark(
        ("Handle/IsEnabled/ended/" + std::string(shape.label)).c_str(),
        HandleIsEnabled, &shape)
        ->Apply(QueryThreads);
    benchmark::RegisterBenchmark(
        ("Detail/GetFeatureDetail/ended/" + std::string(shape.label)).c_str(),
        ViewDetail, &shape)
        ->Apply(QueryThreads);
  }
  benchmark::RegisterBenchmark("Startup/AnswerTable/bytes", AnswerTableBytes)
      ->Iterations(1);
  benchmark::RegisterBenchmark("Startup/AnswerTable/build", AnswerTableBuild)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace qv::bench
