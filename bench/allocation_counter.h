// Heap allocations made by the calling thread, counted by replacements of
// the global operator new that the benchmark binary links in.
#ifndef QVFM_BENCH_ALLOCATION_COUNTER_H_
#define QVFM_BENCH_ALLOCATION_COUNTER_H_

#include <cstdint>

#include <benchmark/benchmark.h>

namespace qv::bench {

// Every operator new (plain, array, nothrow, aligned) this thread has run.
std::uint64_t ThreadAllocations();

// Counts the allocations between its construction and Report(), which
// publishes them as the counter "allocs" in allocations per iteration. Each
// benchmark thread holds its own; the counters of all threads are summed and
// divided by the iterations of all threads.
class AllocationMeter {
 public:
  AllocationMeter() : start_(ThreadAllocations()) {}

  void Report(benchmark::State& state) const {
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(ThreadAllocations() - start_),
        benchmark::Counter::kAvgIterations);
  }

 private:
  std::uint64_t start_;
};

}  // namespace qv::bench

#endif  // QVFM_BENCH_ALLOCATION_COUNTER_H_
