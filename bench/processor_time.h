// The processor time the whole process has used so far, in seconds (user and system time of
// every thread). Benchmarks compare it with the wall-clock time of a wait.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#include <chrono>

namespace zentrik::bench {

inline double ProcessorSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // 100 ns units
#else
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
}

// The reference for a wait's share: a busy loop of the same clock reads close to 1, which
// shows that the clock counts at all (its resolution is coarse on some systems).
inline double BusyShare(double seconds) {
  const double before = ProcessorSeconds();
  const auto start = std::chrono::steady_clock::now();
  double waited = 0;
  volatile unsigned spin = 0;
  while (
      (waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) <
      seconds)
    for (int i = 0; i < 1000; ++i) spin = spin + 1;
  return (ProcessorSeconds() - before) / waited;
}

}  // namespace zentrik::bench
