#include <chrono>

#include "platform/clock.h"

namespace zentrik::platform {

uint64_t TickCount64() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t PerformanceCounter() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t PerformanceFrequency() { return 1000000000ull; }

}  // namespace zentrik::platform
