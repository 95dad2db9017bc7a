#include <winsock2.h>

#include <windows.h>

#include "platform/host_lookup.h"

namespace zentrik::platform {

LookupTask StartAddressLookup(WindowHandle window, unsigned message, uint32_t ipv4, char* area,
                              size_t size) {
  const HANDLE task = WSAAsyncGetHostByAddr(reinterpret_cast<HWND>(window), message,
                                            reinterpret_cast<const char*>(&ipv4), 4, AF_INET, area,
                                            static_cast<int>(size));
  return reinterpret_cast<LookupTask>(task);
}

void CancelLookup(LookupTask task) {
  if (task) WSACancelAsyncRequest(reinterpret_cast<HANDLE>(task));
}

std::string LookedUpName(const char* area) {
  const auto* entry = reinterpret_cast<const hostent*>(area);
  return entry->h_name ? entry->h_name : "";
}

}  // namespace zentrik::platform
