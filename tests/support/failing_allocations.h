#pragma once
// Replaces the global allocation functions of the test program whose one source file
// includes this header, so a test can make allocations fail: the next n of them, or every
// one from a given size on. Left alone, every allocation succeeds.
#include <atomic>
#include <cstddef>

#include "support/failing_new.h"

namespace zentrik::test {
// Allocations that still succeed before each one fails; -1 for no limit.
inline std::atomic<int> g_allocations_left{-1};
// Allocations of at least this many bytes fail; 0 for none. The peer thread of a test may
// allocate at the same time, so only sizes no peer step asks for are safe to fail.
inline std::atomic<std::size_t> g_fail_from_size{0};

bool FailThisAllocation(std::size_t size) {
  const std::size_t fail_from = g_fail_from_size;
  if (fail_from != 0 && size >= fail_from) return true;
  if (g_allocations_left == 0) return true;
  if (g_allocations_left > 0) --g_allocations_left;
  return false;
}
}  // namespace zentrik::test
