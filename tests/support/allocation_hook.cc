/*
 * Replaces the global operator new and delete so that a test can count allocations, make a chosen
 * one fail and watch the balance of blocks. The new forms lead to Allocate, and the delete forms
 * to Release, so both ends agree on which C allocator owns a block. The allocation count and the
 * armed failure belong to the calling thread, while the live balance is shared by the process and
 * stays at zero until CountLiveAllocations turns it on. A test arms with FailAllocationAt, runs
 * its code and then calls DisarmAllocationFailure on the same thread.
 */
#include "support/allocation_hook.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(_WIN32)
#include <malloc.h>  // _aligned_malloc, _aligned_free
#endif

namespace qv::testing {

namespace {

// These variables are constant-initialised, so operator new can use them even while other globals
// are still being constructed before main().
std::atomic<bool> g_countLive{false};
std::atomic<long> g_live{0};
thread_local std::uint64_t t_allocations = 0;
// Allocations left until the failing one; 0 while disarmed.
thread_local std::size_t t_countdown = 0;
thread_local bool t_failed = false;

// Counts down to the armed allocation; true when this is it.
bool ReachesArmedAllocation() {
  // Armed with 3, two calls leave 2 and 1, and the third reaches 0 and fails. Zero also means
  // disarmed, so later allocations succeed again: one arming gives one failure. Callers must test
  // for zero first, or the unsigned value would wrap.
  if (--t_countdown != 0) return false;
  t_failed = true;
  return true;
}

void* AllocateAligned(std::size_t size, std::size_t alignment) {
#if defined(_WIN32)
  // The Windows C runtime has no aligned_alloc; its aligned blocks go back
  // through _aligned_free (see Release()).
  return _aligned_malloc(size == 0 ? 1 : size, alignment);
#else
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  // With alignment 32, 20 bytes round up to 32, while 0 bytes round to 0 and so take one full
  // alignment unit.
  return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
#endif
}

// The path every allocation takes: a thread-local count and malloc, with
// the failure and the live count behind one test each.
void* Allocate(std::size_t size, std::size_t alignment) {
  // Counted before the failure test, so a refused allocation is included.
  ++t_allocations;
  if (t_countdown != 0 && ReachesArmedAllocation()) return nullptr;
  // Zero bytes become one because malloc(0) may return null, which AllocateOrThrow would report as
  // out of memory.
  void* block = alignment <= alignof(std::max_align_t)
                    ? std::malloc(size == 0 ? 1 : size)
                    : AllocateAligned(size, alignment);
  if (g_countLive.load(std::memory_order_relaxed) && block != nullptr) {
    g_live.fetch_add(1, std::memory_order_relaxed);
  }
  return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* block = Allocate(size, alignment);
  // Throws at once, without calling an installed new-handler.
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

constexpr std::size_t kDefault = alignof(std::max_align_t);

// `alignment` as the block was allocated with.
void Release(void* block, std::size_t alignment = kDefault) noexcept {
  // A block obtained before counting began still subtracts one here, so the balance can fall below
  // zero.
  if (g_countLive.load(std::memory_order_relaxed) && block != nullptr) {
    g_live.fetch_sub(1, std::memory_order_relaxed);
  }
#if defined(_WIN32)
  // Must use the same threshold as Allocate, since free() cannot take a block from
  // _aligned_malloc.
  if (alignment > kDefault) {
    _aligned_free(block);
    return;
  }
#else
  (void)alignment;
#endif
  std::free(block);
}

}  // namespace

std::uint64_t ThreadAllocations() { return t_allocations; }

void CountLiveAllocations() {
  g_countLive.store(true, std::memory_order_relaxed);
}

void FailAllocationAt(std::size_t n) {
  // Clears the result of an earlier arming; an `n` of 1 fails the very next allocation on this
  // thread.
  t_failed = false;
  t_countdown = n;
}

// False means the code made fewer than `n` allocations, so a sweep that raises `n` can stop there.
bool DisarmAllocationFailure() {
  t_countdown = 0;
  return t_failed;
}

long LiveAllocations() { return g_live.load(std::memory_order_relaxed); }

}  // namespace qv::testing

using qv::testing::Allocate;
using qv::testing::AllocateOrThrow;
using qv::testing::kDefault;
using qv::testing::Release;

void* operator new(std::size_t size) { return AllocateOrThrow(size, kDefault); }
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size, kDefault);
}
// Goes straight to Allocate, so an armed failure gives null without an exception being thrown and
// caught.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kDefault);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kDefault);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t alignment) noexcept {
  Release(block, static_cast<std::size_t>(alignment));
}
void operator delete[](void* block, std::align_val_t alignment) noexcept {
  Release(block, static_cast<std::size_t>(alignment));
}
void operator delete(void* block, std::size_t,
                     std::align_val_t alignment) noexcept {
  Release(block, static_cast<std::size_t>(alignment));
}
void operator delete[](void* block, std::size_t,
                       std::align_val_t alignment) noexcept {
  Release(block, static_cast<std::size_t>(alignment));
}
// The nothrow deletes run when a constructor throws inside a nothrow new expression.
void operator delete(void* block, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  Release(block, static_cast<std::size_t>(alignment));
}
void operator delete[](void* block, std::align_val_t alignment,
                       const std::nothrow_t&) noexcept {
  Release(block, static_cast<std::size_t>(alignment));
}
