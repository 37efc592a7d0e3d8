// AllocationCounter: counts the heap allocations this benchmark program makes, so a benchmark can
// report how many a steady frame costs.
#pragma once

#include <atomic>
#include <cstddef>

namespace bench {

std::size_t AllocationCount();

}  // namespace bench
