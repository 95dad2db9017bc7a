#include <chrono>

#include "platform/clock.h"

namespace zentrik::platform {

uint64_t TickCount64() {
  using namespace std::chrono;
  // The count starts past the range of 32 bits, as it does on a system that has run for 50
  // days: a deadline or time-out kept in 32 bits then fails at once instead of in seven weeks.
  constexpr uint64_t kStart = uint64_t{1} << 32;
  return kStart + static_cast<uint64_t>(
                      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t PerformanceCounter() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t PerformanceFrequency() { return 1000000000ull; }

}  // namespace zentrik::platform
