// The cost of the resolution observer: ResolveFeature() with the no-op
// NoResolutionObserver, which IsFeatureEnabled() uses, against a copy of the
// same resolution with the observer calls taken out, both compiled here with
// the same flags and run on the same manager with tracking ended.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "manager/feature_path.h"
#include "manager/feature_resolution.h"
#include "manager/resolution_observer.h"
#include "query_setup.h"
#include "run_queries.h"

namespace qv::bench {
namespace {

[[gnu::noinline]] bool WithNoOpObserver(FeatureManagerImpl& manager,
                                        const std::string& name) {
  detail::NoResolutionObserver observer;
  return detail::ResolveFeature(manager, name, observer);
}

bool AncestorsEnabled(const FeatureStageMap& map, std::string_view name) {
  bool enabled = true;
  detail::ForEachAncestorPath(name, [&](std::string_view ancestor) {
    const auto it = map.find(ancestor);
    if (it != map.end() && !it->second) enabled = false;
    return enabled;
  });
  return enabled;
}

// The override search once tracking has ended, out of line and returning
// an optional like the manager's own (private) search, so that both sides
// pay the same call.
[[gnu::noinline]] std::optional<bool> FindOverride(
    const FeatureManagerImpl& manager, const std::string& name) {
  if (manager.IsTrackingFeatureQueries()) std::abort();  // not measured here
  const auto& overrides = manager.OverrideFeatures();
  const auto it = overrides.find(name);
  if (it == overrides.end()) return std::nullopt;
  return it->second;
}

// ResolveFeature() for a manager whose tracking has ended, written out by
// hand without any observer call: the same searches through the same
// helpers, in the same order.
[[gnu::noinline]] bool WithoutObserver(const FeatureManagerImpl& manager,
                                       const std::string& name) {
  if (name.empty()) return false;
  if (const std::optional<bool> overridden = FindOverride(manager, name)) {
    return *overridden;
  }
  if (manager.ConfigurableInRelease().count(name) != 0) {
    const FeatureStageMap& runtime = manager.RuntimeFeatures();
    const auto it = runtime.find(name);
    if (it != runtime.end()) {
      return static_cast<bool>(it->second) && AncestorsEnabled(runtime, name);
    }
  }
  const FeatureStageMap& builtin = manager.BuiltinFeatures();
  const auto it = builtin.find(name);
  if (it != builtin.end()) {
    return static_cast<bool>(it->second) && AncestorsEnabled(builtin, name);
  }
  return false;
}

void NoOpObserver(benchmark::State& state, const FeatureShape* shape) {
  FeatureManagerImpl& manager = RealisticManager(Tracking::kEnded);
  const std::string name = shape->name;
  if (WithNoOpObserver(manager, name) != WithoutObserver(manager, name)) {
    state.SkipWithError("the copy without observer answers differently");
    return;
  }
  RunQueries(state, [&] { return WithNoOpObserver(manager, name); });
}

void NoObserver(benchmark::State& state, const FeatureShape* shape) {
  const FeatureManagerImpl& manager = RealisticManager(Tracking::kEnded);
  const std::string name = shape->name;
  RunQueries(state, [&] { return WithoutObserver(manager, name); });
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const FeatureShape& shape : FeatureShapes()) {
    benchmark::RegisterBenchmark(
        (std::string("Observer/NoResolutionObserver/") + shape.label).c_str(),
        NoOpObserver, &shape);
    benchmark::RegisterBenchmark(
        (std::string("Observer/WithoutObserver/") + shape.label).c_str(),
        NoObserver, &shape);
  }
  return true;
}();

}  // namespace
}  // namespace qv::bench
