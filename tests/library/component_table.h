#pragma once
// The table of every component's properties (written by the component_rows program from the
// components' own rows) and the entry points of each component, found by name in the library
// the test runs against: the DLL under Wine, the stand-in's shared library elsewhere.

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "zentrik/zentrik.h"

namespace zentrik::test {

struct PropertyRow {
  int id = 0;
  char kind = '?';  // i int, b boolean, l 64-bit, t text, y bytes, f and s file names
  bool readable = false;
  bool writable = false;
  bool list = false;
  bool IsText() const { return kind == 't' || kind == 'f' || kind == 's'; }
};

struct ComponentApi {
  std::string name;
  std::vector<PropertyRow> rows;
  zk_object*(ZK_CALL* create)(zk_event_callback, void*) = nullptr;
  int(ZK_CALL* destroy)(zk_object*) = nullptr;
  int64_t(ZK_CALL* get)(zk_object*, int, int, int*) = nullptr;
  int(ZK_CALL* set)(zk_object*, int, int, int64_t, int) = nullptr;
  int(ZK_CALL* run)(zk_object*, int, int, int64_t*, int*) = nullptr;
  int(ZK_CALL* check_index)(zk_object*, int, int) = nullptr;
  const char*(ZK_CALL* last_error)(zk_object*) = nullptr;
  int(ZK_CALL* last_error_code)(zk_object*) = nullptr;
  int(ZK_CALL* static_init)(void*) = nullptr;
  int(ZK_CALL* static_destroy)() = nullptr;
};

inline void* FindEntryPoint(const std::string& name) {
#ifdef _WIN32
  static HMODULE module = LoadLibraryA("zentrik.dll");
  return module ? reinterpret_cast<void*>(GetProcAddress(module, name.c_str())) : nullptr;
#else
  static void* module = dlopen("libzentrik.so", RTLD_NOW | RTLD_LOCAL);
  return module ? dlsym(module, name.c_str()) : nullptr;
#endif
}

template <class F>
void Resolve(F& slot, const std::string& name) {
  slot = reinterpret_cast<F>(FindEntryPoint(name));
}

// Every component of the table with its entry points; an entry point the library lacks is
// left null for the caller to report.
inline std::vector<ComponentApi> LoadComponentTable() {
  std::vector<ComponentApi> out;
  std::ifstream in(EnvText("ZENTRIK_COMPONENT_ROWS"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (line.starts_with("= ")) {
      ComponentApi api;
      api.name = line.substr(2);
      const std::string& name = api.name;
      Resolve(api.create, name + "_Create");
      Resolve(api.destroy, name + "_Destroy");
      Resolve(api.get, name + "_Get");
      Resolve(api.set, name + "_Set");
      Resolve(api.run, name + "_Do");
      Resolve(api.check_index, name + "_CheckIndex");
      Resolve(api.last_error, name + "_GetLastError");
      Resolve(api.last_error_code, name + "_GetLastErrorCode");
      Resolve(api.static_init, name + "_StaticInit");
      Resolve(api.static_destroy, name + "_StaticDestroy");
      out.push_back(std::move(api));
      continue;
    }
    PropertyRow row;
    int readable = 0, writable = 0, list = 0;
    if (out.empty() || !(fields >> row.id >> row.kind >> readable >> writable >> list)) continue;
    row.readable = readable != 0;
    row.writable = writable != 0;
    row.list = list != 0;
    out.back().rows.push_back(row);
  }
  return out;
}

inline bool Complete(const ComponentApi& c) {
  return c.create && c.destroy && c.get && c.set && c.run && c.check_index && c.last_error &&
         c.last_error_code && c.static_init && c.static_destroy;
}

inline int64_t Address(const void* p) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(p));
}
template <class T>
const T* Pointer(int64_t v) {
  return reinterpret_cast<const T*>(static_cast<intptr_t>(v));
}

}  // namespace zentrik::test
