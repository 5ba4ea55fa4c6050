/*
 * Replaces the global operator new and delete with versions over malloc and free that bump a
 * per-thread counter, so a caller reads the count before and after some work and subtracts.
 */
#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local uint64_t gAllocations = 0;
}

namespace bench_support {
uint64_t AllocationCount() { return gAllocations; }
}  // namespace bench_support

void* operator new(std::size_t size) {
  ++gAllocations;
  // malloc(0) may return null, which would be taken for exhaustion here, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  ++gAllocations;
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
  // 16 become (20 + 15) & ~15 = 32.
  if (void* p = std::aligned_alloc(
          static_cast<std::size_t>(align),
          (size + static_cast<std::size_t>(align) - 1) & ~(static_cast<std::size_t>(align) - 1)))
    return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
