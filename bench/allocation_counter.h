// Heap allocations per benchmark iteration, counted by the tests' allocation
// hook (tests/support/allocation_hook.h) that the benchmark binary links in.
#ifndef QVFM_BENCH_ALLOCATION_COUNTER_H_
#define QVFM_BENCH_ALLOCATION_COUNTER_H_

#include <cstdint>

#include <benchmark/benchmark.h>

#include "support/allocation_hook.h"

namespace qv::bench {

using qv::testing::ThreadAllocations;

// Counts the allocations between its construction and Report(), which
// publishes them as the counter "allocs" in allocations per iteration. Each
// benchmark thread holds its own; the counters of all threads are summed and
// divided by the iterations of all threads.
class AllocationMeter {
 public:
  AllocationMeter() : start_(ThreadAllocations()) {}

  void Report(benchmark::State& state) const {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(ThreadAllocations() - start_),
                           benchmark::Counter::kAvgIterations);
  }

 private:
  std::uint64_t start_;
};

}  // namespace qv::bench

#endif  // QVFM_BENCH_ALLOCATION_COUNTER_H_
