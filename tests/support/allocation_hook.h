// The test programs' and benchmarks' one view of the heap: linked into a
// program (the qvfm_allocation_hook target), it replaces every form of the
// global operator new and delete (plain, array, nothrow, aligned, sized) and
//  - counts each thread's allocations (ThreadAllocations), thread-locally so
//    that counting adds no shared write to multi-threaded measurements;
//  - makes the Nth allocation of the calling thread fail on request: the
//    throwing forms throw std::bad_alloc, the nothrow forms return null;
//  - counts the blocks live in all threads, once a program asks for it.
// ThreadSanitizer's runtime owns operator new, so its builds leave the
// programs that link this out.
#ifndef QVFM_TESTS_SUPPORT_ALLOCATION_HOOK_H_
#define QVFM_TESTS_SUPPORT_ALLOCATION_HOOK_H_

#include <cstddef>
#include <cstdint>

namespace qv::testing {

// Every allocation this thread has made, failed ones included.
std::uint64_t ThreadAllocations();

// From now on, the `n`th allocation (counting from 1) on this thread fails;
// later ones succeed again.
void FailAllocationAt(std::size_t n);

// Disarms the failure; returns whether the armed allocation was reached.
bool DisarmAllocationFailure();

// Starts counting live blocks (a shared counter, so only the programs that
// need it pay for it). Call it before the allocations that are to count,
// from a static initialiser to count from the start.
void CountLiveAllocations();

// Blocks obtained from operator new and not yet returned, in all threads,
// since CountLiveAllocations().
long LiveAllocations();

// Allocations made by `fn` on this thread.
template <class Fn>
long AllocationsOf(Fn&& fn) {
  const std::uint64_t before = ThreadAllocations();
  fn();
  return static_cast<long>(ThreadAllocations() - before);
}

}  // namespace qv::testing

#endif  // QVFM_TESTS_SUPPORT_ALLOCATION_HOOK_H_
