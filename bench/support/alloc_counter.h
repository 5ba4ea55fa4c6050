// Counts heap allocations made through operator new, so a benchmark can report how many a path
// makes (link bench_support into the benchmark to replace the global operator new).
#pragma once

#include <cstdint>

namespace bench_support {

/// Allocations made by this thread since the program started.
uint64_t AllocationCount();

}  // namespace bench_support
