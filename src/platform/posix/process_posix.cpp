// The stand-in: a mutex for the create lock and no system libraries to load.
#include <mutex>

#include "platform/process.h"

namespace zentrik::platform {
namespace {
std::mutex g_create_lock;
bool g_lock_exists = false;
}  // namespace

void InitCreateLock() { g_lock_exists = true; }
void DeleteCreateLock() { g_lock_exists = false; }
void EnterCreateLock() {
  if (g_lock_exists) g_create_lock.lock();
}
void LeaveCreateLock() {
  if (g_lock_exists) g_create_lock.unlock();
}

void StartSocketServices(void*) {}
void StopSocketServices() {}
void* ModuleHandle() { return nullptr; }

void LoadIpHelper() {}
void FreeIpHelper() {}
void LoadIcmpLibrary() {}
void FreeIcmpLibrary() {}

}  // namespace zentrik::platform
