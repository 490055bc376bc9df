// SetOverrideFeatures() and SetOverrideAttributes() with 10, 1,000 and
// 100,000 entries, in every state a push can meet. Each push needs a manager
// prepared for it (and most pushes change its state for good), so every
// iteration builds a fresh manager untimed and times the push alone.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "manager/feature_manager_impl.h"

namespace qv::bench {
namespace {

// What happened to the manager before the measured push.
enum class Before {
  kFresh,    // nothing: no override, nothing asked for
  kPushed,   // a LocalRead push of as many entries, nothing asked for
  kQueried,  // that push, then 100 names asked for (and so recorded)
  kEnded,    // a Synced push of as many entries: tracking has ended
};

struct PushCase {
  const char* label;
  Before before;
  QVFMZephraSyncState state;
};

constexpr PushCase kCases[] = {
    {"fresh/LocalRead", Before::kFresh, LocalRead},
    {"fresh/Synced", Before::kFresh, Synced},
    {"pushed/LocalRead", Before::kPushed, LocalRead},
    {"pushed/Synced", Before::kPushed, Synced},
    {"pushed/SyncStopped", Before::kPushed, SyncStopped},
    {"queried/LocalRead", Before::kQueried, LocalRead},
    {"queried/Synced", Before::kQueried, Synced},
    {"queried/SyncStopped", Before::kQueried, SyncStopped},
    {"ended/Synced", Before::kEnded, Synced},
};

constexpr std::size_t kQueriedNames = 100;

std::string Key(const char* prefix, std::size_t i) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%07zu", prefix, i);
  return text;
}

struct FeaturePushes {
  using Map = std::map<std::string, bool>;
  static constexpr const char* kName = "SetOverrideFeatures";
  static std::string Name(std::size_t i) { return Key("Remote/Flag", i); }
  static bool Value(std::size_t i) { return i % 2 == 0; }
  static int Push(FeatureManagerImpl& manager, Map&& map,
                  QVFMZephraSyncState state) {
    return manager.SetOverrideFeatures(std::move(map), state);
  }
  static void Ask(FeatureManagerImpl& manager, const std::string& name) {
    benchmark::DoNotOptimize(manager.IsFeatureEnabled(name));
  }
};

struct AttributePushes {
  using Map = std::map<std::string, std::string>;
  static constexpr const char* kName = "SetOverrideAttributes";
  static std::string Name(std::size_t i) { return Key("Remote.Setting", i); }
  static std::string Value(std::size_t i) { return Key("v", i); }
  static int Push(FeatureManagerImpl& manager, Map&& map,
                  QVFMZephraSyncState state) {
    return manager.SetOverrideAttributes(std::move(map), state);
  }
  static void Ask(FeatureManagerImpl& manager, const std::string& name) {
    benchmark::DoNotOptimize(manager.GetFeatureAttribute(name, ""));
  }
};

// `count` entries from index `first` on, built once per (first, count).
template <class Kind>
const typename Kind::Map& Entries(std::size_t first, std::size_t count) {
  static std::map<std::pair<std::size_t, std::size_t>, typename Kind::Map>
      cache;
  auto it = cache.find({first, count});
  if (it == cache.end()) {
    typename Kind::Map map;
    for (std::size_t i = first; i < first + count; ++i) {
      map.emplace(Kind::Name(i), Kind::Value(i));
    }
    it = cache.emplace(std::make_pair(first, count), std::move(map)).first;
  }
  return it->second;
}

template <class Kind>
std::unique_ptr<FeatureManagerImpl> Prepare(Before before,
                                            std::size_t entries) {
  std::istringstream empty;
  auto manager = std::make_unique<FeatureManagerImpl>(empty, "win", "");
  if (before == Before::kFresh) return manager;
  auto earlier = Entries<Kind>(0, entries);
  Kind::Push(*manager, std::move(earlier),
             before == Before::kEnded ? Synced : LocalRead);
  if (before == Before::kQueried) {
    for (std::size_t i = 0; i < kQueriedNames; ++i)
      Kind::Ask(*manager, Kind::Name(i));
  }
  return manager;
}

// The measured push holds half of the earlier entries (new values for the
// names not asked for) and as many new names.
template <class Kind>
void Push(benchmark::State& state, const PushCase* pushCase) {
  const auto entries = static_cast<std::size_t>(state.range(0));
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    auto manager = Prepare<Kind>(pushCase->before, entries);
    auto pushed = Entries<Kind>(entries / 2, entries);
    const std::uint64_t allocationsBefore = ThreadAllocations();
    const auto start = std::chrono::steady_clock::now();
    const int status = Kind::Push(*manager, std::move(pushed), pushCase->state);
    const auto stop = std::chrono::steady_clock::now();
    allocations += ThreadAllocations() - allocationsBefore;
    benchmark::DoNotOptimize(status);
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline of a push that applies its entries: copying them into an
// ordered map, which is what a merging push does at the least (the caller's
// map is copied, not taken over). A structural copy, linear in the entries
// on any machine model; its growth per entry is the memory hierarchy's.
template <class Kind>
void CopyEntries(benchmark::State& state) {
  const auto entries = static_cast<std::size_t>(state.range(0));
  const typename Kind::Map& pushed = Entries<Kind>(entries / 2, entries);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t allocationsBefore = ThreadAllocations();
    const auto start = std::chrono::steady_clock::now();
    auto copy = std::make_unique<typename Kind::Map>(pushed);
    const auto stop = std::chrono::steady_clock::now();
    allocations += ThreadAllocations() - allocationsBefore;
    benchmark::DoNotOptimize(copy);
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Few iterations, since each builds a manager; a single one when
// QVFM_BENCH_QUICK is set (CI's smoke run).
benchmark::IterationCount PushIterations(std::int64_t entries) {
  if (std::getenv("QVFM_BENCH_QUICK") != nullptr) return 1;
  if (entries <= 10) return 200;
  if (entries <= 1000) return 50;
  return 5;
}

void PushTiming(benchmark::internal::Benchmark* benchmark,
                std::int64_t entries) {
  benchmark->ArgName("entries")
      ->Arg(entries)
      ->Iterations(PushIterations(entries))
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

template <class Kind>
void RegisterPushes() {
  for (const std::int64_t entries : {10, 1000, 100000}) {
    for (const PushCase& pushCase : kCases) {
      PushTiming(benchmark::RegisterBenchmark(
                     (std::string("Push/") + Kind::kName + "/" + pushCase.label)
                         .c_str(),
                     Push<Kind>, &pushCase),
                 entries);
    }
    PushTiming(benchmark::RegisterBenchmark(
                   (std::string("Bare/CopyEntries/") + Kind::kName).c_str(),
                   CopyEntries<Kind>),
               entries);
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterPushes<FeaturePushes>();
  RegisterPushes<AttributePushes>();
  return true;
}();

}  // namespace
}  // namespace qv::bench
