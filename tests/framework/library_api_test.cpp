// The library can be loaded, used and unloaded repeatedly.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdint>
#include <cstring>
#include <string>

#include "zentrik/zentrik.h"

namespace {

#ifdef _WIN32
using Module = HMODULE;
Module Load() { return LoadLibraryA("zentrik.dll"); }
void* Find(Module m, const char* name) { return reinterpret_cast<void*>(GetProcAddress(m, name)); }
void Unload(Module m) { FreeLibrary(m); }
#else
using Module = void*;
Module Load() { return dlopen("libzentrik.so", RTLD_NOW | RTLD_LOCAL); }
void* Find(Module m, const char* name) { return dlsym(m, name); }
void Unload(Module m) { dlclose(m); }
#endif

using CreateFn = zk_object*(ZK_CALL*)(zk_event_callback, void*);
using DestroyFn = int(ZK_CALL*)(zk_object*);
using GetFn = int64_t(ZK_CALL*)(zk_object*, int, int, int*);

TEST(Library, LoadsUsesAndUnloadsRepeatedly) {
  for (int round = 0; round < 20; ++round) {
    Module module = Load();
    ASSERT_NE(module, nullptr) << "round " << round;
    // Every component answers the version text; use whichever the library has.
    for (const char* name : {"RUViza", "XMLp", "ZudIzav", "UDPPort"}) {
      std::string base(name);
      auto create = reinterpret_cast<CreateFn>(Find(module, (base + "_Create").c_str()));
      if (!create) continue;
      auto destroy = reinterpret_cast<DestroyFn>(Find(module, (base + "_Destroy").c_str()));
      auto get = reinterpret_cast<GetFn>(Find(module, (base + "_Get").c_str()));
      ASSERT_TRUE(destroy && get);
      zk_object* object = create(nullptr, nullptr);
      ASSERT_NE(object, nullptr);
      EXPECT_STREQ(reinterpret_cast<const char*>(get(object, ZK_ID_VERSION, 0, nullptr)),
                   ZK_VERSION_TEXT);
      EXPECT_EQ(destroy(object), 0);
    }
    Unload(module);
  }
}

}  // namespace
