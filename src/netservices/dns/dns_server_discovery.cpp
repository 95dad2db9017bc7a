#include "netservices/dns/dns_server_discovery.h"

#include "framework/text/string_helpers.h"
#include "platform/name_servers.h"

namespace zentrik::dns {
namespace {

constexpr std::size_t kWorkBuffer = 200;
constexpr std::size_t kAddressLength = 16;
// Fewer bytes than the shortest address ("1.2.3.4" and its NUL) mean the value is unset.
constexpr std::size_t kShortestValue = 7;

bool FromNetworkParams(std::string* out) {
  std::string server;
  auto* fn = platform::NameServers().network_params_server;
  if (!fn || !fn(&server)) return false;
  server = server.substr(0, kAddressLength);
  if (EqualsNoCase(server, "0.0.0.0")) return false;
  *out = server;
  return true;
}

bool FromRegistryKey(const char* key, std::string* out) {
  auto* read = platform::NameServers().read_machine_value;
  if (!read) return false;
  std::string value;
  std::size_t size = 0;
  if (!read(key, "NameServer", kWorkBuffer, &value, &size) || size < kShortestValue) {
    if (!read(key, "DhcpNameServer", kWorkBuffer, &value, &size)) return false;
  }
  // Several servers are separated by blanks or commas: the first is taken.
  *out = value.substr(0, value.find_first_of(" ,"));
  return true;
}

}  // namespace

std::string DiscoverDnsServer() {
  std::string server;
  if (FromNetworkParams(&server) ||
      FromRegistryKey("SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters", &server) ||
      FromRegistryKey("System\\CurrentControlSet\\Services\\VxD\\MSTCP", &server))
    return server;
  return {};
}

}  // namespace zentrik::dns
