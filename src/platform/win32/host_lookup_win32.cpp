#include <winsock2.h>

#include <ws2tcpip.h>

#include <windows.h>

#include <cstring>

#include "platform/host_lookup.h"
#include "platform/socket_address_system.inl"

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

LookupTask StartNameLookup(WindowHandle window, unsigned message, const char* name, char* area,
                           size_t size) {
  return reinterpret_cast<LookupTask>(WSAAsyncGetHostByName(reinterpret_cast<HWND>(window), message,
                                                            name, area, static_cast<int>(size)));
}

LookupTask StartServiceByName(WindowHandle window, unsigned message, const char* name,
                              const char* protocol, char* area, size_t size) {
  return reinterpret_cast<LookupTask>(WSAAsyncGetServByName(
      reinterpret_cast<HWND>(window), message, name, protocol, area, static_cast<int>(size)));
}

LookupTask StartServiceByPort(WindowHandle window, unsigned message, uint16_t network_port,
                              const char* protocol, char* area, size_t size) {
  return reinterpret_cast<LookupTask>(WSAAsyncGetServByPort(reinterpret_cast<HWND>(window), message,
                                                            network_port, protocol, area,
                                                            static_cast<int>(size)));
}

namespace {
std::vector<std::string> Names(char** list) {
  std::vector<std::string> out;
  for (; list && *list; ++list) out.emplace_back(*list);
  return out;
}
}  // namespace

HostEntry ReadHostEntry(const char* area) {
  const auto* entry = reinterpret_cast<const hostent*>(area);
  HostEntry out;
  out.name = entry->h_name ? entry->h_name : "";
  out.aliases = Names(entry->h_aliases);
  if (entry->h_addrtype == AF_INET && entry->h_length == 4) {
    for (char** a = entry->h_addr_list; a && *a; ++a) {
      uint32_t v;
      std::memcpy(&v, *a, 4);
      out.addresses.push_back(v);
    }
  }
  return out;
}

ServiceEntry ReadServiceEntry(const char* area) {
  const auto* entry = reinterpret_cast<const servent*>(area);
  ServiceEntry out;
  out.name = entry->s_name ? entry->s_name : "";
  out.aliases = Names(entry->s_aliases);
  out.network_port = static_cast<uint16_t>(entry->s_port);
  return out;
}

int ResolveIPv6Host(const std::string& host, bool canonical_name, SocketAddress* out,
                    std::string* canonical, bool* found) {
  // The system's resolver already answers Windows Sockets numbers.
  const int rc =
      detail::LookUpIPv6(host, canonical_name ? AI_CANONNAME : 0, SOCK_STREAM, out, canonical);
  *found = rc == 0;
  return rc;
}

}  // namespace zentrik::platform
