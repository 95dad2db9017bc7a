#pragma once
// Process-wide state: the component registry that the library's entry function walks, the
// create lock, and the shared system services that components start and stop by use count.

#include <string_view>
#include <vector>

namespace zentrik {

// What a component's static set-up starts.
enum class StaticKind {
  kNone,             // MIME, ZudIzav, XMLp
  kSockets,          // Windows Sockets, the socket window class, the run-time entry points
  kIpHelperSockets,  // DNS, MX
  kIpHelper,         // IPInfo
  kIcmp,             // ICMPPort, Ping, TraceRoute, IPMonitor
};

int StaticInit(StaticKind kind, void* module);
int StaticDestroy(StaticKind kind);

struct PropertyRowInfo;
using DescribeRows = std::vector<PropertyRowInfo> (*)();

// Every exported component registers itself once, so that loading the library runs each
// static set-up in name order. Its property rows are described for the tests that walk
// every property of every component.
class ComponentRegistration {
 public:
  ComponentRegistration(const char* name, StaticKind kind, DescribeRows rows = nullptr);
};

struct RegisteredComponent {
  const char* name;
  DescribeRows rows;
};
std::vector<RegisteredComponent> RegisteredComponents();

// Called by the library's entry function (process attach and detach).
void LibraryAttach(void* module);
void LibraryDetach();
// The stand-in has no entry function: the first Create attaches.
void EnsureLibraryAttached();

class CreateLockGuard {
 public:
  CreateLockGuard();
  ~CreateLockGuard();
  CreateLockGuard(const CreateLockGuard&) = delete;
  CreateLockGuard& operator=(const CreateLockGuard&) = delete;
};

}  // namespace zentrik
