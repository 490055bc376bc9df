// Replacements of every global allocation function, each counting into a
// thread-local counter before it calls malloc. Thread-local, so that counting
// adds no shared write to the thread-scaling benchmarks. Every matching
// operator delete is replaced as well, so each block goes back to free().
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace qv::bench {
namespace {

// Each thread starts from its own zero and the count only grows, since frees don't lower it. The
// allocations of a stretch of code are the difference of two reads on the same thread.
thread_local std::uint64_t t_allocations = 0;

// Reports failure as null instead of throwing, so that the throwing and the nothrow operators can
// share it.
void* CountedAllocate(std::size_t size) noexcept {
  ++t_allocations;
  // malloc(0) may return null, which OrThrow would take for exhausted memory, so a request for no
  // bytes asks for one.
  return std::malloc(size == 0 ? 1 : size);
}

// Counts into the same counter as the plain path, once per call, even when the allocation then
// fails.
void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  ++t_allocations;
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (size + align - 1) / align * align;
  // With alignment 64, a size of 100 gives 163 / 64 = 2 units, so 128 bytes. Size 0 rounds to 0
  // and takes one full unit of 64 instead, so that null still means failure.
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

// Turns the null of the counted helpers into the exception that the ordinary forms of operator new
// must throw.
void* OrThrow(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

// Reads the calling thread's counter alone; allocations made by other threads don't show up.
std::uint64_t ThreadAllocations() { return t_allocations; }

}  // namespace qv::bench

using qv::bench::CountedAllocate;
using qv::bench::CountedAllocateAligned;
using qv::bench::OrThrow;

void* operator new(std::size_t size) { return OrThrow(CountedAllocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(CountedAllocate(size)); }
// The nothrow forms skip OrThrow and hand the null to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size);
}
// Called for types whose alignment exceeds what plain operator new guarantees.
void* operator new(std::size_t size, std::align_val_t alignment) {
  return OrThrow(CountedAllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return OrThrow(CountedAllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t&) noexcept {
  return CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  return CountedAllocateAligned(size, alignment);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
// The size is ignored, because free() needs only the pointer.
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
// free() also takes blocks from aligned_alloc, so the aligned forms need no release path of their
// own.
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t,
                       const std::nothrow_t&) noexcept {
  std::free(block);
}
