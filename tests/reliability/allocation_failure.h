// Replaces every form of the global operator new and delete so that a test
// can make the Nth allocation of its thread fail: the throwing forms throw
// std::bad_alloc, the nothrow forms return null. Only the armed thread fails;
// all threads are counted in LiveAllocations().
#ifndef QVFM_TESTS_RELIABILITY_ALLOCATION_FAILURE_H_
#define QVFM_TESTS_RELIABILITY_ALLOCATION_FAILURE_H_

#include <cstddef>

namespace qv::testing {

// From now on, the `n`th allocation (counting from 1) on this thread fails;
// later ones succeed again.
void FailAllocationAt(std::size_t n);

// Disarms the failure; returns whether the armed allocation was reached.
bool DisarmAllocationFailure();

// Blocks obtained from operator new and not yet returned, in all threads.
long LiveAllocations();

}  // namespace qv::testing

#endif  // QVFM_TESTS_RELIABILITY_ALLOCATION_FAILURE_H_
