#pragma once
// The most memory the test process has held so far, for tests that bound what a hostile peer
// can make the library take. The peak only grows: a test compares it before and after.

#include <cstddef>

namespace zentrik::test {

// Bytes of the process's peak working set (resident set on the host).
std::size_t PeakMemoryBytes();

}  // namespace zentrik::test
