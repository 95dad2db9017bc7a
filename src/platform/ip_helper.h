#pragma once
// The system's IP Helper library: adapters, machine parameters, DHCP leases and neighbour
// addresses, as a table of functions over records that know no system structure. An entry is
// null when the system lacks the library or the function (the stand-in has none); tests
// replace entries to play the system. The library is loaded from the system folder on first
// use and stays for the life of the process.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace zentrik::platform {

// An address string and its mask, as the old adapter interface lists them.
struct IpAddressString {
  std::string address;
  std::string mask;
};

// One record of the old adapter interface (GetAdaptersInfo).
struct OldAdapter {
  uint32_t index = 0;
  bool dhcp_enabled = false;
  bool have_wins = false;
  int64_t lease_obtained = 0;  // seconds since 1970
  int64_t lease_expires = 0;
  uint32_t type = 0;
  std::string adapter_name;
  std::string description;
  std::string dhcp_server;
  std::string primary_wins;
  std::string secondary_wins;
  std::vector<IpAddressString> gateways;
  std::vector<IpAddressString> ip_addresses;
  std::vector<uint8_t> physical_address;
};

struct UnicastAddress {
  SocketAddress address;
  uint8_t prefix_length = 255;  // on-link prefix length; 255 when the record has none
  uint32_t valid_lifetime = 0;
  uint32_t lease_lifetime = 0;
};

// One record of the new adapter interface (GetAdaptersAddresses).
struct NewAdapter {
  uint32_t if_index = 0;
  uint32_t flags = 0;
  uint32_t if_type = 0;
  uint32_t link_zone_index = 0;
  // The record has the fields of the extended form: the DHCP server, WINS servers, gateways
  // and on-link prefix lengths below are read only then.
  bool extended = false;
  std::string adapter_name;
  std::string description;  // in the system's ANSI code page
  bool has_dhcpv4_server = false;
  SocketAddress dhcpv4_server;
  std::vector<SocketAddress> wins_servers;
  std::vector<SocketAddress> gateways;
  std::vector<SocketAddress> dns_servers;
  std::vector<UnicastAddress> unicast;
  std::vector<uint8_t> physical_address;
};

// The machine's network parameters (GetNetworkParams).
struct NetworkParams {
  uint32_t node_type = 0;
  uint32_t enable_routing = 0;
  uint32_t enable_proxy = 0;
  uint32_t enable_dns = 0;
  std::string domain_name;
  std::string scope_id;
  std::vector<std::string> dns_servers;
};

// One entry of the interface table (GetInterfaceInfo).
struct InterfaceEntry {
  uint32_t index = 0;
  std::u16string name;
};

// Every function returns the system's result: 0 on success.
struct IpHelperCalls {
  int (*get_adapters_info)(std::vector<OldAdapter>* out) = nullptr;
  int (*get_adapters_addresses)(std::vector<NewAdapter>* out) = nullptr;
  // The DNS servers of one adapter (GetPerAdapterInfo). On failure *read_failed tells
  // whether the adapter has such a record whose reading failed, or has none at all.
  int (*get_per_adapter_info)(uint32_t if_index, std::vector<std::string>* dns_servers,
                              bool* read_failed) = nullptr;
  int (*get_network_params)(NetworkParams* out) = nullptr;
  int (*get_interface_info)(std::vector<InterfaceEntry>* out) = nullptr;
  int (*ip_release_address)(const InterfaceEntry& entry) = nullptr;
  int (*ip_renew_address)(const InterfaceEntry& entry) = nullptr;
  // The hardware address of an IPv4 neighbour (addresses in network order; source 0: any).
  int (*send_arp)(uint32_t destination, uint32_t source, std::vector<uint8_t>* mac) = nullptr;
  // The hardware address of an IPv6 neighbour; source null: any.
  int (*resolve_ip_net_entry2)(const SocketAddress& destination, const SocketAddress* source,
                               std::vector<uint8_t>* mac) = nullptr;
};

IpHelperCalls& IpHelper();

// The operating system's version, as GetVersionExA reports it.
struct SystemVersionInfo {
  unsigned platform_id = 0;  // 2: the NT family
  unsigned major = 0;
};
SystemVersionInfo SystemVersion();

}  // namespace zentrik::platform
