// The timed loop every query benchmark shares.
#ifndef QVFM_BENCH_RUN_QUERIES_H_
#define QVFM_BENCH_RUN_QUERIES_H_

#include <benchmark/benchmark.h>

#include "allocation_counter.h"

namespace qv::bench {

// Times `query()`, reporting queries per second ("items_per_second", summed
// over the threads) and allocations per query ("allocs"). One untimed call
// first, so that one-time work (building the managers, growing an output
// vector) stays out of both.
template <class Query>
void RunQueries(benchmark::State& state, Query&& query) {
  benchmark::DoNotOptimize(query());
  const AllocationMeter meter;
  for (auto _ : state) {
    benchmark::DoNotOptimize(query());
  }
  meter.Report(state);
  state.SetItemsProcessed(state.iterations());
}

// The thread counts and timing of every query benchmark: wall-clock time,
// so that throughput adds up over the threads.
inline void QueryThreads(benchmark::internal::Benchmark* benchmark) {
  benchmark->ThreadRange(1, 16)->UseRealTime();
}

}  // namespace qv::bench

#endif  // QVFM_BENCH_RUN_QUERIES_H_
