#pragma once
// Entry points of a library loaded at run time: null when the library or the name is missing.
#include <windows.h>

namespace zentrik::platform {

template <class F>
F LookupEntry(HMODULE module, const char* name) {
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

}  // namespace zentrik::platform
