// Finding the DNS server, against stand-ins of the IP helper and the registry.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "netservices/dns/dns_server_discovery.h"
#include "platform/name_servers.h"

namespace zentrik::dns {
namespace {

struct SystemStandIn {
  static inline bool has_params = false;
  static inline std::string params;
  // "key|value" -> the value's text; its size counts the NUL as the registry's does.
  static inline std::map<std::string, std::string> values;

  static bool Params(std::string* out) {
    if (!has_params) return false;
    *out = params;
    return true;
  }
  static bool Read(const char* key, const char* value, size_t, std::string* out, size_t* size) {
    auto it = values.find(std::string(key) + "|" + value);
    if (it == values.end()) return false;
    *out = it->second;
    *size = it->second.empty() ? 0 : it->second.size() + 1;
    return true;
  }
};

constexpr char kTcpip[] = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
constexpr char kVxd[] = "System\\CurrentControlSet\\Services\\VxD\\MSTCP";

TEST(DnsServerDiscovery, TakesTheFirstSourceThatNamesAServer) {
  platform::NameServerCalls saved = platform::NameServers();
  platform::NameServers() = {&SystemStandIn::Params, &SystemStandIn::Read};
  struct Case {
    bool has_params;
    std::string params;
    std::map<std::string, std::string> values;
    std::string expected;
  };
  const std::string ns = std::string(kTcpip) + "|NameServer";
  const std::string dhcp = std::string(kTcpip) + "|DhcpNameServer";
  const Case cases[] = {
      {true, "10.0.0.53", {{ns, "10.9.9.9"}}, "10.0.0.53"},
      {true, "0.0.0.0", {{ns, "10.9.9.9 10.8.8.8"}}, "10.9.9.9"},
      {false, "", {{ns, ""}, {dhcp, "10.7.7.7,10.6.6.6"}}, "10.7.7.7"},
      {false, "", {{ns, "1.2.3"}, {dhcp, "10.7.7.7"}}, "10.7.7.7"},  // too short to be set
      {false, "", {{ns, ""}}, ""},  // no DhcpNameServer: the next key
      {false, "", {{std::string(kVxd) + "|NameServer", "10.5.5.5"}}, "10.5.5.5"},
      {false, "", {{std::string(kVxd) + "|DhcpNameServer", ""}}, ""},
      {true, "0.0.0.0", {}, ""},
  };
  for (const Case& c : cases) {
    SystemStandIn::has_params = c.has_params;
    SystemStandIn::params = c.params;
    SystemStandIn::values = c.values;
    EXPECT_EQ(DiscoverDnsServer(), c.expected) << c.params << " " << c.values.size();
  }
  platform::NameServers() = saved;
}

}  // namespace
}  // namespace zentrik::dns
