// The cost of the first-answer observer and of the usage ledger's mark on
// the queries after a name's first answer: qv::IsFeatureEnabled() of a name
// answered before, with an observer set and without one; and the manager's
// query against a copy of its probe of the final table without the mark.
// bench/instructions counts the instructions of both pairs.
#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "api/global_manager.h"
#include "manager/name_hash.h"
#include "query_setup.h"
#include "qv/feature.h"
#include "run_queries.h"

namespace qv::bench {
namespace {

// Counts the first answers it is told of; none in the timed loops, whose
// names were answered before them.
class CountingObserver : public FeatureObserver {
 public:
  void OnFirstAnswer(std::string_view /*name*/,
                     const FeatureDetail& /*detail*/) noexcept override {
    told.fetch_add(1, std::memory_order_relaxed);
  }
  std::atomic<int> told{0};
};

[[gnu::noinline]] bool AskWithObserver(std::string_view name) {
  return qv::IsFeatureEnabled(name);
}

[[gnu::noinline]] bool AskWithoutObserver(std::string_view name) {
  return qv::IsFeatureEnabled(name);
}

// Runs `ask` on the realistic manager (tracking ended) as the global one,
// the name answered once before, with `observer` set (null: none).
template <class Ask>
void RunAnswered(benchmark::State& state, const FeatureShape* shape,
                 CountingObserver* observer, Ask&& ask) {
  const std::string_view name = shape->name;
  if (state.thread_index() == 0) {
    detail::g_featureManager = &RealisticManager(Tracking::kEnded);
    qv::IsFeatureEnabled(name);  // the first answer, outside the loop
    SetFeatureObserver(observer);
  }
  const AllocationMeter meter;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ask(name));
  }
  meter.Report(state);
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) {
    SetFeatureObserver(nullptr);
    detail::g_featureManager = nullptr;
    if (observer != nullptr && observer->told.load() != 0) {
      state.SkipWithError("the observer was told in the loop");
    }
  }
}

void WithObserver(benchmark::State& state, const FeatureShape* shape) {
  static CountingObserver observer;
  RunAnswered(state, shape, &observer, AskWithObserver);
}

void WithoutObserver(benchmark::State& state, const FeatureShape* shape) {
  RunAnswered(state, shape, nullptr, AskWithoutObserver);
}

[[gnu::noinline]] bool AnswerWithMark(FeatureManagerImpl& manager,
                                      std::string_view name) {
  return manager.AnswerFeature(name).enabled;
}

// The manager's probe of a final table written out without the ledger's
// mark: the same hash, the same table search, the same answer.
[[gnu::noinline]] bool ProbeWithoutMark(const FeatureManagerImpl& manager,
                                        std::string_view name) {
  if (name.empty()) return false;
  const detail::FeatureAnswerTable* table = manager.AnswerTable();
  if (table == nullptr || !table->IsFinal()) std::abort();  // not measured
  const detail::AnswerEntry* entry = table->Find(name, detail::HashName(name));
  if (entry == nullptr) return false;
  return entry->Answer(entry->verdict.load(std::memory_order_relaxed)).enabled;
}

void WithMark(benchmark::State& state, const FeatureShape* shape) {
  FeatureManagerImpl& manager = RealisticManager(Tracking::kEnded);
  const std::string_view name = shape->name;
  RunQueries(state, [&] { return AnswerWithMark(manager, name); });
}

void WithoutMark(benchmark::State& state, const FeatureShape* shape) {
  FeatureManagerImpl& manager = RealisticManager(Tracking::kEnded);
  const std::string_view name = shape->name;
  if (ProbeWithoutMark(manager, name) != AnswerWithMark(manager, name)) {
    state.SkipWithError("the copy without the mark answers differently");
    return;
  }
  RunQueries(state, [&] { return ProbeWithoutMark(manager, name); });
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const FeatureShape& shape : FeatureShapes()) {
    const std::string label = shape.label;
    benchmark::RegisterBenchmark(("FirstAnswer/Observer/" + label).c_str(),
                                 WithObserver, &shape);
    benchmark::RegisterBenchmark(("FirstAnswer/NoObserver/" + label).c_str(),
                                 WithoutObserver, &shape);
    benchmark::RegisterBenchmark(("FirstAnswer/Mark/" + label).c_str(),
                                 WithMark, &shape);
    benchmark::RegisterBenchmark(("FirstAnswer/WithoutMark/" + label).c_str(),
                                 WithoutMark, &shape);
  }
  return true;
}();

}  // namespace
}  // namespace qv::bench
