// The IP Helper library, looked up at run time and only in the system folder. Its linked
// records are copied into the platform's own records here, reading only inside the blocks
// the system filled.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <windows.h>

#include <iphlpapi.h>
#include <netioapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ip_helper.h"
#include "platform/win32/system_library.h"

namespace zentrik::platform {
namespace {

using GetAdaptersInfoFn = DWORD(WINAPI*)(PIP_ADAPTER_INFO, PULONG);
using GetAdaptersAddressesFn = ULONG(WINAPI*)(ULONG, ULONG, PVOID, PIP_ADAPTER_ADDRESSES, PULONG);
using GetPerAdapterInfoFn = DWORD(WINAPI*)(ULONG, PIP_PER_ADAPTER_INFO, PULONG);
using GetNetworkParamsFn = DWORD(WINAPI*)(PFIXED_INFO, PULONG);
using GetInterfaceInfoFn = DWORD(WINAPI*)(PIP_INTERFACE_INFO, PULONG);
using IpAddressFn = DWORD(WINAPI*)(PIP_ADAPTER_INDEX_MAP);
using SendArpFn = DWORD(WINAPI*)(IPAddr, IPAddr, PVOID, PULONG);
using ResolveIpNetEntry2Fn = DWORD(WINAPI*)(PMIB_IPNET_ROW2, const SOCKADDR_INET*);

GetAdaptersInfoFn g_adapters_info = nullptr;
GetAdaptersAddressesFn g_adapters_addresses = nullptr;
GetPerAdapterInfoFn g_per_adapter = nullptr;
GetNetworkParamsFn g_network_params = nullptr;
GetInterfaceInfoFn g_interface_info = nullptr;
IpAddressFn g_release = nullptr;
IpAddressFn g_renew = nullptr;
SendArpFn g_send_arp = nullptr;
ResolveIpNetEntry2Fn g_resolve_neighbour = nullptr;

constexpr ULONG kAdapterFlags = 0xD0;  // prefixes, WINS servers and gateways
constexpr ULONG kExtendedRecordLength = 440;
constexpr int kMaxPhysical = 8;

std::string Bounded(const char* text, size_t capacity) {
  return std::string(text, strnlen(text, capacity));
}

std::string Narrow(const wchar_t* text) {
  if (!text || !*text) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

SocketAddress FromSocketAddress(const SOCKET_ADDRESS& s) {
  SocketAddress a;
  if (!s.lpSockaddr) return a;
  if (s.lpSockaddr->sa_family == AF_INET &&
      s.iSockaddrLength >= static_cast<INT>(sizeof(sockaddr_in))) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(s.lpSockaddr);
    a.family = AddressFamily::kIPv4;
    std::memcpy(a.bytes.data(), &v4->sin_addr, 4);
  } else if (s.lpSockaddr->sa_family == AF_INET6 &&
             s.iSockaddrLength >= static_cast<INT>(sizeof(sockaddr_in6))) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(s.lpSockaddr);
    a.family = AddressFamily::kIPv6;
    std::memcpy(a.bytes.data(), &v6->sin6_addr, 16);
    a.scope_id = v6->sin6_scope_id;
  }
  return a;
}

template <class Node>
std::vector<SocketAddress> Addresses(const Node* node) {
  std::vector<SocketAddress> out;
  for (; node; node = node->Next) out.push_back(FromSocketAddress(node->Address));
  return out;
}

std::vector<IpAddressString> AddressStrings(const IP_ADDR_STRING* node) {
  std::vector<IpAddressString> out;
  for (; node; node = node->Next)
    out.push_back({Bounded(node->IpAddress.String, sizeof(node->IpAddress.String)),
                   Bounded(node->IpMask.String, sizeof(node->IpMask.String))});
  return out;
}

std::vector<uint8_t> Physical(const BYTE* bytes, ULONG length) {
  const auto n = static_cast<size_t>(std::min<ULONG>(length, kMaxPhysical));
  return std::vector<uint8_t>(bytes, bytes + n);
}

int AdaptersInfo(std::vector<OldAdapter>* out) {
  ULONG size = 0;
  g_adapters_info(nullptr, &size);
  std::vector<unsigned char> block(std::max<ULONG>(size, 1));
  auto* first = reinterpret_cast<PIP_ADAPTER_INFO>(block.data());
  if (const DWORD rc = g_adapters_info(size ? first : nullptr, &size)) return static_cast<int>(rc);
  for (const IP_ADAPTER_INFO* a = first; a; a = a->Next) {
    OldAdapter r;
    r.index = a->Index;
    r.dhcp_enabled = a->DhcpEnabled != 0;
    r.have_wins = a->HaveWins != 0;
    r.lease_obtained = static_cast<int64_t>(a->LeaseObtained);
    r.lease_expires = static_cast<int64_t>(a->LeaseExpires);
    r.type = a->Type;
    r.adapter_name = Bounded(a->AdapterName, sizeof(a->AdapterName));
    r.description = Bounded(a->Description, sizeof(a->Description));
    r.dhcp_server = Bounded(a->DhcpServer.IpAddress.String, sizeof(a->DhcpServer.IpAddress.String));
    r.primary_wins = Bounded(a->PrimaryWinsServer.IpAddress.String,
                             sizeof(a->PrimaryWinsServer.IpAddress.String));
    r.secondary_wins = Bounded(a->SecondaryWinsServer.IpAddress.String,
                               sizeof(a->SecondaryWinsServer.IpAddress.String));
    r.gateways = AddressStrings(&a->GatewayList);
    r.ip_addresses = AddressStrings(&a->IpAddressList);
    r.physical_address = Physical(a->Address, a->AddressLength);
    out->push_back(std::move(r));
  }
  return 0;
}

int AdaptersAddresses(std::vector<NewAdapter>* out) {
  ULONG size = 0;
  ULONG rc = g_adapters_addresses(AF_UNSPEC, kAdapterFlags, nullptr, nullptr, &size);
  if (rc != ERROR_BUFFER_OVERFLOW) return static_cast<int>(rc);
  std::vector<unsigned char> block(size);
  auto* first = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(block.data());
  rc = g_adapters_addresses(AF_UNSPEC, kAdapterFlags, nullptr, first, &size);
  if (rc != 0) return static_cast<int>(rc);
  for (const IP_ADAPTER_ADDRESSES* a = first; a; a = a->Next) {
    NewAdapter r;
    r.if_index = a->IfIndex;
    r.flags = a->Flags;
    r.if_type = a->IfType;
    r.link_zone_index = a->ZoneIndices[1];
    r.extended = a->Length >= kExtendedRecordLength;
    r.adapter_name = a->AdapterName ? a->AdapterName : "";
    r.description = Narrow(a->Description);
    if (r.extended) {
      const SocketAddress dhcp = FromSocketAddress(a->Dhcpv4Server);
      r.has_dhcpv4_server = dhcp.family == AddressFamily::kIPv4;
      r.dhcpv4_server = dhcp;
      r.wins_servers = Addresses(a->FirstWinsServerAddress);
      r.gateways = Addresses(a->FirstGatewayAddress);
    }
    r.dns_servers = Addresses(a->FirstDnsServerAddress);
    for (const IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) {
      UnicastAddress x;
      x.address = FromSocketAddress(u->Address);
      x.prefix_length = r.extended ? u->OnLinkPrefixLength : 255;
      x.valid_lifetime = u->ValidLifetime;
      x.lease_lifetime = u->LeaseLifetime;
      r.unicast.push_back(x);
    }
    r.physical_address = Physical(a->PhysicalAddress, a->PhysicalAddressLength);
    out->push_back(std::move(r));
  }
  return 0;
}

int PerAdapterInfo(uint32_t index, std::vector<std::string>* dns, bool* read_failed) {
  *read_failed = false;
  ULONG size = 0;
  DWORD rc = g_per_adapter(index, nullptr, &size);
  if (rc != ERROR_BUFFER_OVERFLOW) return rc == 0 ? -1 : static_cast<int>(rc);
  std::vector<unsigned char> block(size);
  auto* info = reinterpret_cast<PIP_PER_ADAPTER_INFO>(block.data());
  rc = g_per_adapter(index, info, &size);
  if (rc != 0) {
    *read_failed = true;
    return static_cast<int>(rc);
  }
  for (const IP_ADDR_STRING* d = &info->DnsServerList; d; d = d->Next)
    dns->push_back(Bounded(d->IpAddress.String, sizeof(d->IpAddress.String)));
  return 0;
}

int NetworkParameters(NetworkParams* out) {
  ULONG size = 0;
  DWORD rc = g_network_params(nullptr, &size);
  if (rc != ERROR_BUFFER_OVERFLOW) return static_cast<int>(rc);
  std::vector<unsigned char> block(size);
  auto* info = reinterpret_cast<PFIXED_INFO>(block.data());
  rc = g_network_params(info, &size);
  if (rc != 0) return static_cast<int>(rc);
  out->node_type = info->NodeType;
  out->enable_routing = info->EnableRouting;
  out->enable_proxy = info->EnableProxy;
  out->enable_dns = info->EnableDns;
  out->domain_name = Bounded(info->DomainName, sizeof(info->DomainName));
  out->scope_id = Bounded(info->ScopeId, sizeof(info->ScopeId));
  for (const IP_ADDR_STRING* d = &info->DnsServerList; d; d = d->Next)
    out->dns_servers.push_back(Bounded(d->IpAddress.String, sizeof(d->IpAddress.String)));
  return 0;
}

int InterfaceInfo(std::vector<InterfaceEntry>* out) {
  ULONG size = 0;
  g_interface_info(nullptr, &size);
  std::vector<unsigned char> block(std::max<ULONG>(size, sizeof(IP_INTERFACE_INFO)));
  size = static_cast<ULONG>(block.size());
  auto* info = reinterpret_cast<PIP_INTERFACE_INFO>(block.data());
  if (const DWORD rc = g_interface_info(info, &size)) return static_cast<int>(rc);
  const size_t room =
      (block.size() - offsetof(IP_INTERFACE_INFO, Adapter)) / sizeof(IP_ADAPTER_INDEX_MAP);
  const size_t n =
      std::min<size_t>(static_cast<size_t>(std::max<LONG>(info->NumAdapters, 0)), room);
  for (size_t i = 0; i < n; ++i) {
    const IP_ADAPTER_INDEX_MAP& m = info->Adapter[i];
    InterfaceEntry e;
    e.index = m.Index;
    const size_t length = wcsnlen(m.Name, MAX_ADAPTER_NAME);
    e.name.assign(reinterpret_cast<const char16_t*>(m.Name), length);
    out->push_back(std::move(e));
  }
  return 0;
}

IP_ADAPTER_INDEX_MAP IndexMap(const InterfaceEntry& e) {
  IP_ADAPTER_INDEX_MAP m{};
  m.Index = e.index;
  const size_t n = std::min<size_t>(e.name.size(), MAX_ADAPTER_NAME - 1);
  std::memcpy(m.Name, e.name.data(), n * sizeof(wchar_t));
  return m;
}

int Release(const InterfaceEntry& e) {
  IP_ADAPTER_INDEX_MAP m = IndexMap(e);
  return static_cast<int>(g_release(&m));
}

int Renew(const InterfaceEntry& e) {
  IP_ADAPTER_INDEX_MAP m = IndexMap(e);
  return static_cast<int>(g_renew(&m));
}

int Arp(uint32_t destination, uint32_t source, std::vector<uint8_t>* mac) {
  ULONG buffer[2] = {};
  ULONG length = 6;
  const DWORD rc = g_send_arp(destination, source, buffer, &length);
  if (rc != 0) return static_cast<int>(rc);
  const auto* bytes = reinterpret_cast<const uint8_t*>(buffer);
  mac->assign(bytes, bytes + std::min<ULONG>(length, sizeof(buffer)));
  return 0;
}

SOCKADDR_INET ToInet(const SocketAddress& a) {
  SOCKADDR_INET s{};
  s.Ipv6.sin6_family = AF_INET6;
  std::memcpy(&s.Ipv6.sin6_addr, a.bytes.data(), 16);
  s.Ipv6.sin6_scope_id = a.scope_id;
  return s;
}

int ResolveNeighbour(const SocketAddress& destination, const SocketAddress* source,
                     std::vector<uint8_t>* mac) {
  MIB_IPNET_ROW2 row{};
  row.Address = ToInet(destination);
  SOCKADDR_INET from{};
  if (source) from = ToInet(*source);
  const DWORD rc = g_resolve_neighbour(&row, source ? &from : nullptr);
  if (rc != 0) return static_cast<int>(rc);
  const ULONG n = std::min<ULONG>(row.PhysicalAddressLength, sizeof(row.PhysicalAddress));
  mac->assign(row.PhysicalAddress, row.PhysicalAddress + n);
  return 0;
}

IpHelperCalls Load() {
  IpHelperCalls t;
  const HMODULE module = LoadLibraryExA("iphlpapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  g_adapters_info = LookupEntry<GetAdaptersInfoFn>(module, "GetAdaptersInfo");
  g_adapters_addresses = LookupEntry<GetAdaptersAddressesFn>(module, "GetAdaptersAddresses");
  g_per_adapter = LookupEntry<GetPerAdapterInfoFn>(module, "GetPerAdapterInfo");
  g_network_params = LookupEntry<GetNetworkParamsFn>(module, "GetNetworkParams");
  g_interface_info = LookupEntry<GetInterfaceInfoFn>(module, "GetInterfaceInfo");
  g_release = LookupEntry<IpAddressFn>(module, "IpReleaseAddress");
  g_renew = LookupEntry<IpAddressFn>(module, "IpRenewAddress");
  g_send_arp = LookupEntry<SendArpFn>(module, "SendARP");
  g_resolve_neighbour = LookupEntry<ResolveIpNetEntry2Fn>(module, "ResolveIpNetEntry2");
  if (g_adapters_info) t.get_adapters_info = AdaptersInfo;
  if (g_adapters_addresses) t.get_adapters_addresses = AdaptersAddresses;
  if (g_per_adapter) t.get_per_adapter_info = PerAdapterInfo;
  if (g_network_params) t.get_network_params = NetworkParameters;
  if (g_interface_info) t.get_interface_info = InterfaceInfo;
  if (g_release) t.ip_release_address = Release;
  if (g_renew) t.ip_renew_address = Renew;
  if (g_send_arp) t.send_arp = Arp;
  if (g_resolve_neighbour) t.resolve_ip_net_entry2 = ResolveNeighbour;
  return t;
}

}  // namespace

IpHelperCalls& IpHelper() {
  static IpHelperCalls table = Load();
  return table;
}

SystemVersionInfo SystemVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return {};
#pragma GCC diagnostic pop
  return {static_cast<unsigned>(info.dwPlatformId), static_cast<unsigned>(info.dwMajorVersion)};
}

}  // namespace zentrik::platform
