#pragma once
// Asynchronous look-ups of the name of an IPv4 address. The completion arrives as a window
// message: wParam the task, the high word of lParam the Windows Sockets error (0 on success).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message_loop.h"
#include "platform/socket.h"

namespace zentrik::platform {

using LookupTask = uintptr_t;  // 0: none
// Room for the system's answer; it must stay valid until the completion or a cancel.
inline constexpr size_t kHostEntrySize = 1024;

// Starts the look-up of an address in network order; 0 when it could not start.
LookupTask StartAddressLookup(WindowHandle window, unsigned message, uint32_t ipv4, char* area,
                              size_t size);
void CancelLookup(LookupTask task);

// Cancels a look-up and keeps its area until its completion comes: the system may not honour
// the cancel and write its answer there later, after the object that asked has gone. What is
// kept is never freed otherwise.
inline std::map<LookupTask, std::unique_ptr<char[]>>& SetAsideLookupAreas(std::mutex** lock) {
  static std::mutex* guard = new std::mutex;
  static auto* areas = new std::map<LookupTask, std::unique_ptr<char[]>>;
  *lock = guard;
  return *areas;
}
inline void CancelLookup(LookupTask task, std::unique_ptr<char[]> area) {
  CancelLookup(task);
  if (!task || !area) return;
  std::mutex* lock;
  auto& areas = SetAsideLookupAreas(&lock);
  const std::lock_guard<std::mutex> guard(*lock);
  areas[task] = std::move(area);
}
// A completion that no object waits for: frees the area kept for it. True when there was one.
inline bool ForgetCancelledLookup(LookupTask task) {
  std::mutex* lock;
  auto& areas = SetAsideLookupAreas(&lock);
  const std::lock_guard<std::mutex> guard(*lock);
  return areas.erase(task) != 0;
}
// The official name in the area of a completed look-up.
std::string LookedUpName(const char* area);

// Look-ups of a host by name and of a service by name or by port (network order) for a
// protocol (null: any), answered as above; 0 when they could not start (LastSocketError).
LookupTask StartNameLookup(WindowHandle window, unsigned message, const char* name, char* area,
                           size_t size);
LookupTask StartServiceByName(WindowHandle window, unsigned message, const char* name,
                              const char* protocol, char* area, size_t size);
LookupTask StartServiceByPort(WindowHandle window, unsigned message, uint16_t network_port,
                              const char* protocol, char* area, size_t size);

// The host record in the area of a completed host look-up: IPv4 addresses in network order.
struct HostEntry {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<uint32_t> addresses;
};
HostEntry ReadHostEntry(const char* area);

// The service record in the area of a completed service look-up.
struct ServiceEntry {
  std::string name;
  std::vector<std::string> aliases;
  uint16_t network_port = 0;
};
ServiceEntry ReadServiceEntry(const char* area);

// getaddrinfo of an IPv6 stream address, with the canonical name when asked for: 0 or the
// resolver's code; *found tells whether a result came.
int ResolveIPv6Host(const std::string& host, bool canonical_name, SocketAddress* out,
                    std::string* canonical, bool* found);

}  // namespace zentrik::platform
