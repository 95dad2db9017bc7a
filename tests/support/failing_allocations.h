#pragma once
// Replaces the global allocation functions of the test program whose one source file
// includes this header, so a test can make allocations fail: the next n of them, or every
// one from a given size on. Left alone, every allocation succeeds.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The replacement pairs malloc with free itself; GCC sees only the new and the free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace zentrik::test {
// Allocations that still succeed before each one fails; -1 for no limit.
inline std::atomic<int> g_allocations_left{-1};
// Allocations of at least this many bytes fail; 0 for none. The peer thread of a test may
// allocate at the same time, so only sizes no peer step asks for are safe to fail.
inline std::atomic<std::size_t> g_fail_from_size{0};
}  // namespace zentrik::test

void* operator new(std::size_t size) {
  using zentrik::test::g_allocations_left;
  const std::size_t fail_from = zentrik::test::g_fail_from_size;
  if (fail_from != 0 && size >= fail_from) throw std::bad_alloc();
  if (g_allocations_left == 0) throw std::bad_alloc();
  if (g_allocations_left > 0) --g_allocations_left;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
