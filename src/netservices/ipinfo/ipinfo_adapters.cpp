// The local machine: the adapter list of the old or new IP Helper interface and the record of
// the selected adapter, the network parameters, DHCP leases, hardware addresses and settings.
#include <cstdio>

#include "framework/config_table.h"
#include "netservices/ipinfo/ipinfo_engine.h"

namespace zentrik::ipinfo {
namespace {

constexpr int kMissing = -1;  // the result of an entry point the system lacks
constexpr uint32_t kDhcpEnabledFlag = 0x4;
constexpr uint32_t kInfiniteLifetime = 0xFFFFFFFF;
constexpr unsigned kFirstNewInterfaceVersion = 6;

std::string Joined(const std::vector<std::string>& items, size_t from = 0) {
  std::string out;
  for (size_t i = from; i < items.size(); ++i) {
    if (i > from) out.push_back(' ');
    out += items[i];
  }
  return out;
}

std::string HexText(const char* prefix, int result, const char* suffix) {
  char text[160];
  std::snprintf(text, sizeof(text), "%s0x%x%s", prefix, static_cast<unsigned>(result), suffix);
  return text;
}

void Append(std::string& list, const std::string& item) {
  if (!list.empty()) list.push_back(' ');
  list += item;
}

}  // namespace

int IpInfoEngine::Init() {
  SocketEngine::Init();
  queue_.Truncate(0);
  old_adapters_.clear();
  new_adapters_.clear();
  has_per_adapter_ = false;
  has_params_ = false;
  adapter_index_ = 0;
  default_to_machine_settings_ = true;
  use_old_api_ = platform::SystemVersion().major < kFirstNewInterfaceVersion;
  LoadNetworkParams();
  const int count = LoadAdapters();
  ResetRequests(0);
  return count;
}

int IpInfoEngine::LoadAdapters() {
  const platform::IpHelperCalls& ip = platform::IpHelper();
  size_t count = 0;
  if (use_old_api_) {
    old_adapters_.clear();
    if (!ip.get_adapters_info || ip.get_adapters_info(&old_adapters_) != 0) old_adapters_.clear();
    count = old_adapters_.size();
  } else {
    new_adapters_.clear();
    if (!ip.get_adapters_addresses || ip.get_adapters_addresses(&new_adapters_) != 0) {
      new_adapters_.clear();
    } else {
      adapters_read_time_ = UnixTimeNow();
    }
    count = new_adapters_.size();
  }
  if (adapter_index_ < 0 || static_cast<size_t>(adapter_index_) >= count) {
    adapter_index_ = 0;
    details_ = AdapterDetails();
  }
  return static_cast<int>(count);
}

int IpInfoEngine::SelectAdapter(int index, int known_count) {
  details_ = AdapterDetails();
  const int count = known_count < 0 ? LoadAdapters() : known_count;
  if (count <= 0 && index < 0) return 0;
  if (index < 0 || index >= count) return Fail(kBadAdapterIndex, "Bad Adapter Index.");
  adapter_index_ = index;
  const auto i = static_cast<size_t>(index);
  if (use_old_api_ && i < old_adapters_.size()) {
    FillFromOld(old_adapters_[i]);
    LoadPerAdapterDns(old_adapters_[i].index);
  } else if (!use_old_api_ && i < new_adapters_.size()) {
    // The new interface lists the DNS servers itself: a block of an earlier selection must
    // not stand in for them.
    has_per_adapter_ = false;
    per_adapter_dns_.clear();
    FillFromNew(new_adapters_[i]);
  }
  return 0;
}

void IpInfoEngine::FillFromOld(const platform::OldAdapter& a) {
  AdapterDetails& d = details_;
  d.interface_index = static_cast<int>(a.index);
  d.dhcp_enabled = a.dhcp_enabled ? 1 : 0;
  d.zone_index = 0;
  d.uses_wins = a.have_wins ? 1 : 0;
  d.lease_obtained = FormatLeaseTime(a.lease_obtained);
  d.lease_expires = FormatLeaseTime(a.lease_expires);
  d.adapter_name = a.adapter_name;
  d.description = a.description;
  d.dhcp_server = a.dhcp_server;
  if (!a.gateways.empty()) d.gateway = a.gateways[0].address;
  d.primary_wins = a.primary_wins;
  d.secondary_wins = a.secondary_wins;
  if (!a.ip_addresses.empty()) {
    d.subnet_mask = a.ip_addresses[0].mask;
    d.ip_address = a.ip_addresses[0].address;
    for (size_t i = 1; i < a.ip_addresses.size(); ++i)
      Append(d.other_ip_addresses, a.ip_addresses[i].address);
  }
  d.physical_address = FormatPhysicalAddress(a.physical_address);
  d.type = OldAdapterTypeText(a.type);
}

void IpInfoEngine::FillFromNew(const platform::NewAdapter& a) {
  using platform::AddressFamily;
  AdapterDetails& d = details_;
  d.adapter_name = a.adapter_name;
  d.description = a.description;
  d.interface_index = static_cast<int>(a.if_index);
  d.dhcp_enabled = (a.flags & kDhcpEnabledFlag) ? 1 : 0;
  if (a.extended) {
    d.uses_wins = a.wins_servers.empty() ? 0 : 1;
    if (a.has_dhcpv4_server) d.dhcp_server = platform::FormatIPv4(a.dhcpv4_server.ipv4());
    if (!a.wins_servers.empty() && a.wins_servers[0].family == AddressFamily::kIPv4) {
      d.primary_wins = platform::FormatIPv4(a.wins_servers[0].ipv4());
      if (a.wins_servers.size() > 1 && a.wins_servers[1].family == AddressFamily::kIPv4)
        d.secondary_wins = platform::FormatIPv4(a.wins_servers[1].ipv4());
    }
    if (!a.gateways.empty()) {
      if (a.gateways[0].family == AddressFamily::kIPv4)
        d.gateway = platform::FormatIPv4(a.gateways[0].ipv4());
      else if (a.gateways[0].family == AddressFamily::kIPv6)
        d.gateway = platform::FormatNumeric(a.gateways[0]);
    }
  }
  for (const auto& s : a.dns_servers) {
    if (s.family == AddressFamily::kIPv4) Append(d.dns_servers, platform::FormatIPv4(s.ipv4()));
    if (s.family == AddressFamily::kIPv6) Append(d.dns_servers, platform::FormatNumeric(s));
  }
  d.zone_index = static_cast<int>(a.link_zone_index);
  bool first_ipv4 = true;
  for (const auto& u : a.unicast) {
    if (d.dhcp_enabled) {
      d.lease_expires.clear();
      if (u.valid_lifetime < kInfiniteLifetime) {
        const int64_t t = adapters_read_time_ + u.valid_lifetime;
        d.lease_expires = FormatLeaseTime(t);
        d.lease_obtained = FormatLeaseTime(t - u.lease_lifetime);
      } else if (u.lease_lifetime <= kInfiniteLifetime - 1 && d.lease_obtained.empty()) {
        d.lease_obtained = FormatLeaseTime(adapters_read_time_ - u.lease_lifetime);
      }
    }
    if (u.address.family == AddressFamily::kIPv4) {
      const std::string text = platform::FormatIPv4(u.address.ipv4());
      if (d.ip_address.empty())
        d.ip_address = text;
      else
        Append(d.other_ip_addresses, text);
      // Only the first IPv4 address's prefix is the adapter's mask.
      if (first_ipv4 && u.prefix_length < 32) d.subnet_mask = PrefixMask(u.prefix_length);
      first_ipv4 = false;
    } else if (u.address.family == AddressFamily::kIPv6) {
      const std::string text = platform::FormatNumeric(u.address);
      if (d.ipv6_address.empty())
        d.ipv6_address = text;
      else
        Append(d.other_ip_addresses, text);
    }
  }
  d.physical_address = FormatPhysicalAddress(a.physical_address);
  d.type = NewAdapterTypeText(a.if_type);
}

void IpInfoEngine::LoadPerAdapterDns(uint32_t if_index) {
  has_per_adapter_ = false;
  per_adapter_dns_.clear();
  const platform::IpHelperCalls& ip = platform::IpHelper();
  if (!ip.get_per_adapter_info) return;
  bool read_failed = false;
  std::vector<std::string> dns;
  const int rc = ip.get_per_adapter_info(if_index, &dns, &read_failed);
  if (rc != 0) {
    if (read_failed) FireErrorEvent(kIpInfoError, rc, "Error getting per-adapter info.");
    return;
  }
  has_per_adapter_ = true;
  per_adapter_dns_ = std::move(dns);
  details_.dns_servers = Joined(per_adapter_dns_);
}

bool IpInfoEngine::LoadNetworkParams() {
  has_params_ = false;
  params_ = platform::NetworkParams();
  const platform::IpHelperCalls& ip = platform::IpHelper();
  if (!ip.get_network_params || ip.get_network_params(&params_) != 0) {
    params_ = platform::NetworkParams();
    return false;
  }
  has_params_ = true;
  return true;
}

const platform::NetworkParams* IpInfoEngine::Params() {
  if (!has_params_) LoadNetworkParams();
  return has_params_ ? &params_ : nullptr;
}

std::string IpInfoEngine::NodeTypeText() {
  const platform::NetworkParams* p = Params();
  if (!p) return {};
  switch (p->node_type) {
    case 1:
      return "BROADCAST";
    case 2:
      return "PEERTOPEER";
    case 4:
      return "MIXED";
    case 8:
      return "HYBRID";
    default:
      return {};
  }
}

std::string IpInfoEngine::ScopeId() {
  const platform::NetworkParams* p = Params();
  return p ? p->scope_id : std::string();
}

std::string IpInfoEngine::DomainName() {
  const platform::NetworkParams* p = Params();
  return p ? p->domain_name : std::string();
}

int IpInfoEngine::RoutingEnabled() {
  const platform::NetworkParams* p = Params();
  return p ? static_cast<int>(p->enable_routing) : 0;
}

int IpInfoEngine::ArpProxyEnabled() {
  const platform::NetworkParams* p = Params();
  return p ? static_cast<int>(p->enable_proxy) : 0;
}

int IpInfoEngine::DnsEnabled() {
  const platform::NetworkParams* p = Params();
  return p ? static_cast<int>(p->enable_dns) : 0;
}

std::string IpInfoEngine::FirstDnsServer() {
  const platform::NetworkParams* p = Params();
  if (has_per_adapter_) return per_adapter_dns_.empty() ? std::string() : per_adapter_dns_[0];
  if (!default_to_machine_settings_ || !p || p->dns_servers.empty()) return {};
  return p->dns_servers[0];
}

std::string IpInfoEngine::OtherDnsServers() {
  const platform::NetworkParams* p = Params();
  if (has_per_adapter_) return Joined(per_adapter_dns_, 1);
  if (!default_to_machine_settings_ || !p) return {};
  return Joined(p->dns_servers, 1);
}

int IpInfoEngine::DhcpOperation(bool renew) {
  if (adapter_index_ < 0)
    return Fail(kNoAdapter,
                "No adapter has been selected.  Please choose an Adapter by setting AdapterIndex.");
  const platform::IpHelperCalls& ip = platform::IpHelper();
  std::vector<platform::InterfaceEntry> table;
  const int rc = ip.get_interface_info ? ip.get_interface_info(&table) : kMissing;
  if (rc != 0) return Fail(kIpHelperFailed, HexText("Can't get interface info (error ", rc, ")."));
  const platform::InterfaceEntry* entry = nullptr;
  for (const auto& e : table)
    if (static_cast<int>(e.index) == details_.interface_index) {
      entry = &e;
      break;
    }
  if (!entry) return Fail(kNoAdapter, "Adapter not found in adapter map.");
  const auto call = renew ? ip.ip_renew_address : ip.ip_release_address;
  const int result = call ? call(*entry) : kMissing;
  if (result != 0)
    return Fail(kIpHelperFailed, HexText("Could not perform DHCP operation (error ", result, ")."));
  return 0;
}

int IpInfoEngine::GetMacAddress(std::string_view address, std::string* answer) {
  ClearError();
  const platform::IpHelperCalls& ip = platform::IpHelper();
  std::vector<uint8_t> mac;
  platform::SocketAddress v6;
  if (ResolveIPv6(address, &v6, 0, platform::SocketType::kStream) == 0) {
    platform::SocketAddress source;
    const bool has_source =
        !arp_address_.empty() &&
        ResolveIPv6(arp_address_, &source, 0, platform::SocketType::kStream) == 0;
    if (!ip.resolve_ip_net_entry2)
      return Fail(kMacLookupFailed,
                  "IPv6 MAC address resolution is only supported in Windows 6 (Vista) and higher.");
    const int rc = ip.resolve_ip_net_entry2(v6, has_source ? &source : nullptr, &mac);
    if (rc != 0) return Fail(kMacLookupFailed, HexText("Can't get MAC address (error: ", rc, ")."));
  } else {
    uint32_t destination = 0;
    if (!platform::ParseIPv4(std::string(address), &destination) || destination == 0)
      return Fail(kMacLookupFailed, "Invalid IP address.");
    uint32_t source = 0;
    if (!arp_address_.empty() && !platform::ParseIPv4(arp_address_, &source)) source = ~0u;
    const int rc = ip.send_arp ? ip.send_arp(destination, source, &mac) : kMissing;
    if (rc != 0) return Fail(kMacLookupFailed, HexText("Can't get MAC address (error: ", rc, ")."));
  }
  *answer = FormatPhysicalAddress(mac);
  return 0;
}

struct IpInfoSettings {
  using E = IpInfoEngine;
  static inline const Setting<E> kTable[] = {
      BoolSetting<E, &E::default_to_machine_settings_>("DefaultToMachineSettings"),
      BoolSetting<E, &E::use_old_api_>("UseOldAPI"),
      {"ARPAddress",
       [](E& e, ConfigRequest& r, ConfigAnswer& a) {
         if (r.is_query) return e.AnswerText(a, e.arp_address_);
         e.arp_address_ = std::string(r.value);
         return 0;
       }},
  };
};

int IpInfoEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, IpInfoSettings::kTable, request, answer,
                     [&] { return SocketEngine::Config(request, answer); });
}

}  // namespace zentrik::ipinfo
