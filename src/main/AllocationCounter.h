#pragma once
// Heap allocations made through operator new since the process started, in every thread.
// The binary replaces the global operator new to count them (one relaxed atomic add), so the
// render benchmark can report a frame's allocations as the difference around it.

#include <cstdint>

namespace fo {

std::uint64_t HeapAllocationsSoFar();

}  // namespace fo
