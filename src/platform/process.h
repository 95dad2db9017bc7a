#pragma once
// Process-wide pieces of the operating system that the framework needs.

namespace zentrik::platform {

// The create lock: a critical section that exists from load to unload.
void InitCreateLock();
void DeleteCreateLock();
void EnterCreateLock();  // nothing when the lock does not exist
void LeaveCreateLock();

// Shared services started by use count (the first start does the work, the last stop undoes it).
void StartSocketServices(void* module);
void StopSocketServices();
// The library's module handle (null in the stand-in).
void* ModuleHandle();

void LoadIpHelper();
void FreeIpHelper();
void LoadIcmpLibrary();
void FreeIcmpLibrary();

}  // namespace zentrik::platform
