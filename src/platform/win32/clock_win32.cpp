#include <windows.h>

#include "platform/clock.h"

namespace zentrik::platform {

uint64_t TickCount64() { return GetTickCount64(); }

uint64_t PerformanceCounter() {
  LARGE_INTEGER v;
  QueryPerformanceCounter(&v);
  return static_cast<uint64_t>(v.QuadPart);
}

uint64_t PerformanceFrequency() {
  LARGE_INTEGER v;
  QueryPerformanceFrequency(&v);
  return static_cast<uint64_t>(v.QuadPart);
}

}  // namespace zentrik::platform
