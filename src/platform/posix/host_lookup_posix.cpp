// The stand-in looks the name up at once and posts the completion, as the system would
// post it later.
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstring>
#include <map>

#include "platform/host_lookup.h"
#include "platform/posix/socket_notifier.h"
#include "platform/socket_address_system.inl"

namespace zentrik::platform {
namespace {
constexpr int kNoData = 11004;  // WSANO_DATA
LookupTask g_next_task = 0;
}  // namespace

LookupTask StartAddressLookup(WindowHandle window, unsigned message, uint32_t ipv4, char* area,
                              size_t size) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = ipv4;
  char name[NI_MAXHOST] = {};
  const int rc = getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof(sa), name, sizeof(name),
                             nullptr, 0, NI_NAMEREQD);
  std::memset(area, 0, size);
  if (rc == 0) std::strncpy(area, name, size - 1);
  const LookupTask task = ++g_next_task;
  const intptr_t error = rc == 0 ? 0 : kNoData;
  PostToWindow(window, message, task, error << 16);
  return task;
}

void CancelLookup(LookupTask) {}

std::string LookedUpName(const char* area) { return area; }

namespace {

// The stand-in keeps the records apart, by the area they were asked for.
std::map<const char*, HostEntry>& Hosts() {
  static std::map<const char*, HostEntry> hosts;
  return hosts;
}
std::map<const char*, ServiceEntry>& Services() {
  static std::map<const char*, ServiceEntry> services;
  return services;
}

std::vector<std::string> Names(char** list) {
  std::vector<std::string> out;
  for (; list && *list; ++list) out.emplace_back(*list);
  return out;
}

LookupTask Post(WindowHandle window, unsigned message, int error) {
  const LookupTask task = ++g_next_task;
  PostToWindow(window, message, task, static_cast<intptr_t>(error) << 16);
  return task;
}

constexpr int kHostNotFound = 11001;
constexpr int kTryAgain = 11002;
constexpr int kNoRecovery = 11003;

}  // namespace

LookupTask StartNameLookup(WindowHandle window, unsigned message, const char* name, char* area,
                           size_t) {
  const hostent* h = gethostbyname(name);
  if (!h) {
    const int error = h_errno == TRY_AGAIN     ? kTryAgain
                      : h_errno == NO_RECOVERY ? kNoRecovery
                      : h_errno == NO_DATA     ? kNoData
                                               : kHostNotFound;
    return Post(window, message, error);
  }
  HostEntry e;
  e.name = h->h_name ? h->h_name : "";
  e.aliases = Names(h->h_aliases);
  if (h->h_addrtype == AF_INET && h->h_length == 4) {
    for (char** a = h->h_addr_list; a && *a; ++a) {
      uint32_t v;
      std::memcpy(&v, *a, 4);
      e.addresses.push_back(v);
    }
  }
  Hosts()[area] = std::move(e);
  return Post(window, message, 0);
}

namespace {
LookupTask PostService(WindowHandle window, unsigned message, const servent* s, char* area) {
  if (!s) return Post(window, message, kNoData);
  ServiceEntry e;
  e.name = s->s_name ? s->s_name : "";
  e.aliases = Names(s->s_aliases);
  e.network_port = static_cast<uint16_t>(s->s_port);
  Services()[area] = std::move(e);
  return Post(window, message, 0);
}
}  // namespace

LookupTask StartServiceByName(WindowHandle window, unsigned message, const char* name,
                              const char* protocol, char* area, size_t) {
  return PostService(window, message, getservbyname(name, protocol), area);
}

LookupTask StartServiceByPort(WindowHandle window, unsigned message, uint16_t network_port,
                              const char* protocol, char* area, size_t) {
  return PostService(window, message, getservbyport(network_port, protocol), area);
}

HostEntry ReadHostEntry(const char* area) {
  const auto it = Hosts().find(area);
  return it != Hosts().end() ? it->second : HostEntry{};
}

ServiceEntry ReadServiceEntry(const char* area) {
  const auto it = Services().find(area);
  return it != Services().end() ? it->second : ServiceEntry{};
}

int ResolveIPv6Host(const std::string& host, bool canonical_name, SocketAddress* out,
                    std::string* canonical, bool* found) {
  const int rc =
      detail::LookUpIPv6(host, canonical_name ? AI_CANONNAME : 0, SOCK_STREAM, out, canonical);
  *found = rc == 0;
  return posix::ResolverCode(rc);
}

}  // namespace zentrik::platform
