// Timing for the benchmarks that compare with a reference in the same run.
#pragma once

#include <algorithm>
#include <chrono>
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

}  // namespace zentrik::bench
