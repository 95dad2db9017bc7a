#pragma once
// Include in one source file of a test program: it replaces the global operator new so that
// the program can make any allocation it chooses fail with std::bad_alloc. The program
// defines FailThisAllocation(size), asked before each allocation of the replaced forms.

#include <cstddef>
#include <cstdlib>
#include <new>

// The replacement pairs malloc with free itself; GCC sees only the new and the free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace zentrik::test {
bool FailThisAllocation(std::size_t size);
}  // namespace zentrik::test

void* operator new(std::size_t size) {
  if (zentrik::test::FailThisAllocation(size)) throw std::bad_alloc();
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
