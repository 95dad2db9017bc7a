// The process's peak memory so far, in MiB: the peak working set under Windows, the maximum
// resident size elsewhere. Benchmarks print how much an operation made it grow.
#pragma once

#ifdef _WIN32
// windows.h comes first: psapi.h needs its types.
#include <windows.h>

#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace zentrik::bench {

inline double PeakMiB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

}  // namespace zentrik::bench
