#pragma once
// Include in one source file of a test program: it replaces the global operator new so that
// the program can make any allocation it chooses fail with std::bad_alloc. The program
// defines FailThisAllocation(), asked before each allocation of the replaced forms.

#include <cstdlib>
#include <new>

namespace zentrik::test {
bool FailThisAllocation();
}  // namespace zentrik::test

void* operator new(std::size_t size) {
  if (zentrik::test::FailThisAllocation()) throw std::bad_alloc();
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
