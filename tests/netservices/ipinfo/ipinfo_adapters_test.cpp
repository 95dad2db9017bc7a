// IPInfo's local-machine side with the IP Helper library played by a replaced table: the
// adapter record of both interfaces, the DNS servers of an adapter and of the machine, list
// reloads, DHCP operations and hardware-address look-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ip_helper.h"
#include "platform/system_time.h"
#include "support/component_harness.h"
#include "zentrik/ipinfo.h"

namespace {

using zentrik::platform::AddressFamily;
using zentrik::platform::IpHelper;
using zentrik::platform::IpHelperCalls;
using zentrik::platform::SocketAddress;

SocketAddress V4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t bytes[4] = {a, b, c, d};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return SocketAddress::IPv4(v, 0);
}

SocketAddress V6(std::initializer_list<uint8_t> head, uint8_t last) {
  SocketAddress a = SocketAddress::AnyIPv6();
  std::copy(head.begin(), head.end(), a.bytes.begin());
  a.bytes[15] = last;
  return a;
}

// The system the tests play.
struct Fake {
  static inline std::vector<zentrik::platform::OldAdapter> old_adapters;
  static inline std::vector<zentrik::platform::NewAdapter> new_adapters;
  static inline std::vector<std::string> per_adapter_dns;
  static inline int per_adapter_result = 0;
  static inline bool per_adapter_read_failed = false;
  static inline zentrik::platform::NetworkParams params;
  static inline std::vector<zentrik::platform::InterfaceEntry> interfaces;
  static inline int dhcp_result = 0;
  static inline std::vector<std::string> dhcp_calls;
  static inline int arp_result = 0;
  static inline uint32_t arp_destination = 0;
  static inline uint32_t arp_source = 0;

  static void Reset() {
    old_adapters.clear();
    new_adapters.clear();
    per_adapter_dns.clear();
    per_adapter_result = 0;
    per_adapter_read_failed = false;
    params = {};
    interfaces.clear();
    dhcp_result = 0;
    dhcp_calls.clear();
    arp_result = 0;
    arp_destination = arp_source = 0;
  }
  static IpHelperCalls Table() {
    IpHelperCalls t;
    t.get_adapters_info = [](std::vector<zentrik::platform::OldAdapter>* out) {
      *out = old_adapters;
      return 0;
    };
    t.get_adapters_addresses = [](std::vector<zentrik::platform::NewAdapter>* out) {
      *out = new_adapters;
      return new_adapters.empty() ? 232 : 0;
    };
    t.get_per_adapter_info = [](uint32_t, std::vector<std::string>* dns, bool* failed) {
      *failed = per_adapter_read_failed;
      if (per_adapter_result == 0) *dns = per_adapter_dns;
      return per_adapter_result;
    };
    t.get_network_params = [](zentrik::platform::NetworkParams* out) {
      *out = params;
      return 0;
    };
    t.get_interface_info = [](std::vector<zentrik::platform::InterfaceEntry>* out) {
      *out = interfaces;
      return 0;
    };
    t.ip_renew_address = [](const zentrik::platform::InterfaceEntry& e) {
      dhcp_calls.push_back("renew " + std::to_string(e.index));
      return dhcp_result;
    };
    t.ip_release_address = [](const zentrik::platform::InterfaceEntry& e) {
      dhcp_calls.push_back("release " + std::to_string(e.index));
      return dhcp_result;
    };
    t.send_arp = [](uint32_t destination, uint32_t source, std::vector<uint8_t>* mac) {
      arp_destination = destination;
      arp_source = source;
      *mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
      return arp_result;
    };
    return t;
  }
};

zentrik::platform::OldAdapter OldEthernet() {
  zentrik::platform::OldAdapter a;
  a.index = 7;
  a.type = 6;
  a.adapter_name = "{A1}";
  a.description = "Wired";
  a.dhcp_server = "10.0.0.254";
  a.gateways = {{"10.0.0.1", ""}};
  a.ip_addresses = {{"10.0.0.5", "255.255.255.0"}, {"10.0.1.5", "255.255.0.0"}, {"10.0.2.5", ""}};
  a.physical_address = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  return a;
}

zentrik::platform::NewAdapter NewWireless() {
  zentrik::platform::NewAdapter a;
  a.if_index = 12;
  a.if_type = 71;
  a.flags = 0x4;
  a.extended = true;
  a.link_zone_index = 12;
  a.adapter_name = "{B2}";
  a.description = "Radio";
  a.has_dhcpv4_server = true;
  a.dhcpv4_server = V4(192, 168, 1, 1);
  a.wins_servers = {V4(192, 168, 1, 2), V4(192, 168, 1, 3)};
  a.gateways = {V6({0xfe, 0x80}, 1)};
  a.dns_servers = {V4(192, 168, 1, 1), V6({0x20, 0x01, 0x0d, 0xb8}, 53)};
  a.unicast = {{V6({0xfe, 0x80}, 9), 64, 0xFFFFFFFF, 0xFFFFFFFF},
               {V4(192, 168, 1, 20), 24, 3600, 7200},
               {V4(192, 168, 2, 20), 16, 0xFFFFFFFF, 0xFFFFFFFF}};
  a.physical_address = {0xAA, 0x0B};
  return a;
}

// The clock at 2026-01-02 03:04:05 UTC.
void FixedNow(zentrik::platform::CalendarTime* out) {
  *out = {};
  out->year = 2026;
  out->month = 1;
  out->day = 2;
  out->hour = 3;
  out->minute = 4;
  out->second = 5;
}

// Local time one hour east of UTC, so that lease times show the conversion.
bool OneHourEast(const zentrik::platform::CalendarTime& utc, zentrik::platform::CalendarTime* out) {
  *out = utc;
  out->hour += 1;
  return true;
}

class IpInfoAdapters : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = IpHelper();
    saved_time_ = zentrik::platform::SystemTime();
    Fake::Reset();
    IpHelper() = Fake::Table();
    zentrik::platform::SystemTime().utc_to_local = &OneHourEast;
    zentrik::platform::SystemTime().get_utc = &FixedNow;
  }
  void TearDown() override {
    IpHelper() = saved_;
    zentrik::platform::SystemTime() = saved_time_;
  }

 private:
  IpHelperCalls saved_;
  zentrik::platform::SystemTimeCalls saved_time_;
};

class Info : public zentrik::test::ComponentHarness {
 public:
  Info()
      : ComponentHarness(ZK_TEST_ENTRY_POINTS(IPInfo),
                         [](int, int index) { return index == 1 || index == 2; }) {}
  std::string Text(int id) { return GetText(id); }
};

TEST_F(IpInfoAdapters, OldInterfaceRecordWithThePerAdapterDnsServers) {
  Fake::old_adapters = {OldEthernet()};
  Fake::old_adapters[0].type = 71;
  Fake::per_adapter_dns = {"10.0.0.53", "10.0.0.54", "10.0.0.55"};
  Fake::params.dns_servers = {"9.9.9.9", "8.8.8.8"};
  Info info;
  info.Config("UseOldAPI=True");
  EXPECT_EQ(info.Config("UseOldAPI"), "True");
  ASSERT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_COUNT), 1);
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 0), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_NAME), "{A1}");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_DESCRIPTION), "Wired");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_INTERFACE_INDEX), 7);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_IP_ADDRESS), "10.0.0.5");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_SUBNET_MASK), "255.255.255.0");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_OTHER_IP_ADDRESSES), "10.0.1.5 10.0.2.5");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_GATEWAY), "10.0.0.1");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_DHCP_SERVER), "10.0.0.254");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_PHYSICAL_ADDRESS), "00-1a-2b-3c-4d-5e");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_TYPE), "71");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_ZONE_INDEX), 0);
  // No DHCP: the lease times are the start of 1970 in local time.
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_LEASE_OBTAINED), "01/01/1970 01:00:00");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_LEASE_EXPIRES), "01/01/1970 01:00:00");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_DNS_SERVERS), "10.0.0.53 10.0.0.54 10.0.0.55");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_DNS_SERVER), "10.0.0.53");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_OTHER_DNS_SERVERS), "10.0.0.54 10.0.0.55");

  // Switching to the new interface drops the old adapter's DNS servers with its block.
  Fake::new_adapters = {NewWireless()};
  info.Config("UseOldAPI=False");
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 0), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_DNS_SERVER), "9.9.9.9");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_OTHER_DNS_SERVERS), "8.8.8.8");
  info.Config("DefaultToMachineSettings=False");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_DNS_SERVER), "");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_OTHER_DNS_SERVERS), "");
}

TEST_F(IpInfoAdapters, AFailedPerAdapterReadIsAnErrorEventAndTheSelectionStands) {
  Fake::old_adapters = {OldEthernet()};
  Fake::per_adapter_result = 87;
  Fake::per_adapter_read_failed = true;
  Info info;
  info.Config("UseOldAPI=True");
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 0), 0);
  ASSERT_EQ(info.Count(ZK_IPINFO_EVENT_ERROR), 1);
  EXPECT_EQ(info.Last(ZK_IPINFO_EVENT_ERROR)->Int(0), 87);
  EXPECT_EQ(info.Last(ZK_IPINFO_EVENT_ERROR)->Text(1), "Error getting per-adapter info.");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_IP_ADDRESS), "10.0.0.5");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_DNS_SERVERS), "");
  // An adapter without such a record raises nothing.
  Fake::per_adapter_read_failed = false;
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 0), 0);
  EXPECT_EQ(info.Count(ZK_IPINFO_EVENT_ERROR), 1);
}

TEST_F(IpInfoAdapters, NewInterfaceRecord) {
  Fake::new_adapters = {NewWireless()};
  Info info;
  EXPECT_EQ(info.Config("UseOldAPI"), "False");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_INDEX), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_NAME), "{B2}");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_INTERFACE_INDEX), 12);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_DHCP_ENABLED), 1);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_DHCP_SERVER), "192.168.1.1");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_USES_WINS), 1);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_PRIMARY_WINS_SERVER), "192.168.1.2");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_SECONDARY_WINS_SERVER), "192.168.1.3");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_GATEWAY), "fe80::1");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_DNS_SERVERS), "192.168.1.1 2001:db8::35");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_ZONE_INDEX), 12);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_IPV6_ADDRESS), "fe80::9");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_IP_ADDRESS), "192.168.1.20");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_OTHER_IP_ADDRESSES), "192.168.2.20");
  // The mask is the first IPv4 address's, never a later one's.
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_SUBNET_MASK), "255.255.255.0");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_PHYSICAL_ADDRESS), "aa-0b");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_TYPE), "WIRELESS");
  // The last address has an infinite lifetime: no expiry, and the obtained time stays.
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_LEASE_EXPIRES), "");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_LEASE_OBTAINED).size(), 19u);

  // A lease counts from the moment the list was read.
  Fake::new_adapters[0].unicast = {{V4(10, 0, 0, 1), 8, 3600, 7200}};
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 0), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_LEASE_EXPIRES), "01/02/2026 05:04:05");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_LEASE_OBTAINED), "01/02/2026 03:04:05");

  struct Case {
    uint8_t prefix;
    const char* mask;
  };
  for (const Case c :
       {Case{32, ""}, Case{0, "0.0.0.0"}, Case{20, "255.255.240.0"}, Case{255, ""}}) {
    Fake::new_adapters[0].unicast = {{V4(10, 0, 0, 1), c.prefix, 0, 0}, {V4(10, 0, 0, 2), 8, 0, 0}};
    ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 0), 0);
    EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_SUBNET_MASK), c.mask) << int{c.prefix};
  }
}

TEST_F(IpInfoAdapters, ListReloadsAndBadIndexes) {
  Info none;
  EXPECT_EQ(none.GetInt(ZK_IPINFO_PROP_ADAPTER_COUNT), 0);
  EXPECT_EQ(none.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 0), ZK_IPINFO_ERR_BAD_ADAPTER_INDEX);
  EXPECT_EQ(none.LastError(), "Bad Adapter Index.");
  EXPECT_EQ(none.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, -1), 0);

  Fake::new_adapters = {NewWireless(), NewWireless()};
  Fake::new_adapters[1].adapter_name = "{C3}";
  Info info;
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 1), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_NAME), "{C3}");
  EXPECT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 2), ZK_IPINFO_ERR_BAD_ADAPTER_INDEX);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_NAME), "");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_INDEX), 1);
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 1), 0);
  // The selected adapter disappears: the index goes back to 0 and the record stays empty.
  Fake::new_adapters.pop_back();
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_COUNT), 1);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ADAPTER_INDEX), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_NAME), "");
  EXPECT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, 0), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_NAME), "{B2}");
}

TEST_F(IpInfoAdapters, MachineParameters) {
  Fake::params.node_type = 8;
  Fake::params.enable_routing = 1;
  Fake::params.enable_dns = 1;
  Fake::params.domain_name = "example.test";
  Fake::params.scope_id = "scope";
  Info info;
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_NODE_TYPE), "HYBRID");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_DOMAIN_NAME), "example.test");
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_NETBIOS_SCOPE_ID), "scope");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ROUTING_ENABLED), 1);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_ARP_PROXY_ENABLED), 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_DNS_ENABLED), 1);
  // Reset reads them again.
  Fake::params.node_type = 3;
  EXPECT_EQ(info.Call(ZK_IPINFO_METHOD_RESET), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_NODE_TYPE), "");
}

TEST_F(IpInfoAdapters, DhcpOperations) {
  Fake::new_adapters = {NewWireless()};
  Info info;
  EXPECT_EQ(info.Call(ZK_IPINFO_METHOD_RENEW_DHCP), ZK_IPINFO_ERR_NO_ADAPTER);
  EXPECT_EQ(info.LastError(), "Adapter not found in adapter map.");
  Fake::interfaces = {{3, u"other"}, {12, u"radio"}};
  EXPECT_EQ(info.Call(ZK_IPINFO_METHOD_RENEW_DHCP), 0);
  Fake::dhcp_result = 0x4E;
  EXPECT_EQ(info.Call(ZK_IPINFO_METHOD_RELEASE_DHCP), ZK_IPINFO_ERR_IP_HELPER);
  EXPECT_EQ(info.LastError(), "Could not perform DHCP operation (error 0x4e).");
  EXPECT_EQ(Fake::dhcp_calls, (std::vector<std::string>{"renew 12", "release 12"}));
  // The adapter record is read again after a successful operation.
  Fake::dhcp_result = 0;
  Fake::new_adapters[0].description = "Radio, renewed";
  EXPECT_EQ(info.Call(ZK_IPINFO_METHOD_RELEASE_DHCP), 0);
  EXPECT_EQ(info.Text(ZK_IPINFO_PROP_ADAPTER_DESCRIPTION), "Radio, renewed");

  IpHelper().get_interface_info = nullptr;
  EXPECT_EQ(info.Call(ZK_IPINFO_METHOD_RENEW_DHCP), ZK_IPINFO_ERR_IP_HELPER);
  EXPECT_EQ(info.LastError(), "Can't get interface info (error 0xffffffff).");
}

TEST_F(IpInfoAdapters, HardwareAddresses) {
  Info info;
  std::string mac;
  for (const char* bad : {"0.0.0.0", "not an address"}) {
    EXPECT_EQ(info.CallText(ZK_IPINFO_METHOD_GET_MAC_ADDRESS, bad, &mac), ZK_IPINFO_ERR_MAC_ADDRESS)
        << bad;
    EXPECT_EQ(info.LastError(), "Invalid IP address.") << bad;
  }
  info.Config("ARPAddress=10.0.0.5");
  EXPECT_EQ(info.CallText(ZK_IPINFO_METHOD_GET_MAC_ADDRESS, "10.0.0.9", &mac), 0);
  EXPECT_EQ(mac, "00-1a-2b-3c-4d-5e");
  EXPECT_EQ(Fake::arp_destination, V4(10, 0, 0, 9).ipv4());
  EXPECT_EQ(Fake::arp_source, V4(10, 0, 0, 5).ipv4());
  Fake::arp_result = 0x43;
  EXPECT_EQ(info.CallText(ZK_IPINFO_METHOD_GET_MAC_ADDRESS, "10.0.0.9", &mac),
            ZK_IPINFO_ERR_MAC_ADDRESS);
  EXPECT_EQ(info.LastError(), "Can't get MAC address (error: 0x43).");
  // IPv6 neighbours need a call that this table lacks.
  EXPECT_EQ(info.CallText(ZK_IPINFO_METHOD_GET_MAC_ADDRESS, "::1", &mac),
            ZK_IPINFO_ERR_MAC_ADDRESS);
  EXPECT_EQ(info.LastError(),
            "IPv6 MAC address resolution is only supported in Windows 6 (Vista) and higher.");
  // With the neighbour call: the source is ARPAddress when it is an IPv6 address.
  static int neighbour_result;
  static bool had_source;
  static SocketAddress asked;
  neighbour_result = 0;
  IpHelper().resolve_ip_net_entry2 = [](const SocketAddress& destination,
                                        const SocketAddress* source, std::vector<uint8_t>* mac) {
    asked = destination;
    had_source = source != nullptr;
    *mac = {0x02, 0x00, 0x5e, 0x10, 0x00, 0x01};
    return neighbour_result;
  };
  info.Config("ARPAddress=fe80::5");
  ASSERT_EQ(info.CallText(ZK_IPINFO_METHOD_GET_MAC_ADDRESS, "fe80::9", &mac), 0)
      << info.LastError();
  EXPECT_EQ(mac, "02-00-5e-10-00-01");
  EXPECT_EQ(asked.bytes, V6({0xfe, 0x80}, 9).bytes);
  EXPECT_TRUE(had_source);
  info.Config("ARPAddress=10.0.0.5");
  neighbour_result = 0x57;
  EXPECT_EQ(info.CallText(ZK_IPINFO_METHOD_GET_MAC_ADDRESS, "fe80::9", &mac),
            ZK_IPINFO_ERR_MAC_ADDRESS);
  EXPECT_EQ(info.LastError(), "Can't get MAC address (error: 0x57).");
  EXPECT_FALSE(had_source);

  // The UTF-16 form answers in UTF-16.
  Fake::arp_result = 0;
  const std::u16string address = u"10.0.0.9";
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(address.c_str())), 0};
  int lengths[3] = {0, 0, 0};
  ASSERT_EQ(
      IPInfo_Do(info.object(), ZK_IPINFO_METHOD_GET_MAC_ADDRESS + ZK_WIDE, 2, values, lengths), 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[1]))),
            u"00-1a-2b-3c-4d-5e");
}

}  // namespace
