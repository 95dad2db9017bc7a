// The stand-in looks the name up at once and posts the completion, as the system would
// post it later.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/host_lookup.h"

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

}  // namespace zentrik::platform
