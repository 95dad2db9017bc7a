#pragma once
// Monotonic time for deadlines and round trips.

#include <cstdint>

namespace zentrik::platform {

// Milliseconds since an arbitrary start; 64 bits, so it never wraps.
uint64_t TickCount64();
// A fine counter and its frequency (counts a second).
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();

}  // namespace zentrik::platform
