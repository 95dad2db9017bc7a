// Timing for the benchmarks that compare with a reference in the same run.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

namespace zentrik::bench {

inline double Seconds(const std::function<void()>& run) {
  auto start = std::chrono::steady_clock::now();
  run();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

// Best times of the reference and of ours, run in turns so that a busy machine slows both alike.
inline std::pair<double, double> BestOfBoth(const std::function<void()>& reference,
                                            const std::function<void()>& ours, int rounds = 7) {
  double best_reference = 1e30, best_ours = 1e30;
  for (int i = 0; i < rounds; ++i) {
    best_reference = std::min(best_reference, Seconds(reference));
    best_ours = std::min(best_ours, Seconds(ours));
  }
  return {best_reference, best_ours};
}

// The best of `runs` times of `run`, which answers -1 when its result came back wrong; -1 then.
template <class F>
double BestTime(F run, int runs = 3) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    const double t = run();
    if (t < 0) return -1;
    if (best < 0 || t < best) best = t;
  }
  return best;
}

// How a rate ratio stands against its goal, for the line that prints both.
inline const char* Goal(double ratio, double goal) { return ratio >= goal ? "met" : "MISSED"; }

// Prints how the time grew from `small` items to `large` ones; false when a time is missing
// or the ratio exceeds `limit`.
inline bool ReportGrowth(const char* what, double small_time, double large_time, int small,
                         int large, double limit) {
  if (small_time <= 0 || large_time < 0) {
    std::printf("%-42s FAILED: the result came back wrong\n", what);
    return false;
  }
  const double ratio = large_time / small_time;
  std::printf("%-42s ratio %.2f  (%d: %.3f s, %d: %.3f s)\n", what, ratio, small, small_time, large,
              large_time);
  return ratio <= limit;
}

}  // namespace zentrik::bench
