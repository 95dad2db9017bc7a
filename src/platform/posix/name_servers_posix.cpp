#include "platform/name_servers.h"

namespace zentrik::platform {

NameServerCalls& NameServers() {
  static NameServerCalls calls{
      [](std::string*) { return false; },
      [](const char*, const char*, size_t, std::string*, size_t*) { return false; }};
  return calls;
}

}  // namespace zentrik::platform
