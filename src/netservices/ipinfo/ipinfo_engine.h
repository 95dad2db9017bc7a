#pragma once
// The IPInfo engine: asynchronous host and service look-ups through the system's resolver
// (answered as window messages; the IPv6 paths resolve at once), and the local machine's
// adapters, network parameters, DHCP leases and neighbours' hardware addresses through the
// IP Helper library. Nothing here waits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "netservices/ipinfo/request_queue.h"
#include "platform/ip_helper.h"
#include "transport/socket_engine.h"

namespace zentrik::ipinfo {

enum IpInfoEvent : int {
  kIpInfoError = 1,
  kIpInfoRequestComplete = 2,
};

enum IpInfoCode : int {
  kQueueFull = 131,
  kUnknownRequest = 132,
  kNoSuchHost = 134,
  kMacLookupFailed = 135,
  kIpHelperFailed = 136,
  kNoAdapter = 137,
  kBadAdapterIndex = 169,
};

// What the selected adapter reports.
struct AdapterDetails {
  int interface_index = 0;
  int dhcp_enabled = 0;
  int zone_index = 0;
  int uses_wins = 0;
  std::string description;
  std::string dhcp_server;
  std::string gateway;
  std::string lease_obtained;
  std::string lease_expires;
  std::string adapter_name;
  std::string ip_address;
  std::string other_ip_addresses;
  std::string physical_address;
  std::string primary_wins;
  std::string secondary_wins;
  std::string subnet_mask;
  std::string type;
  std::string dns_servers;
  std::string ipv6_address;
};

class IpInfoEngine : public SocketEngine {
 public:
  ~IpInfoEngine() override;

  // Defaults, the network parameters and the adapter list; returns the adapter count.
  int Init();

  // ---- Look-ups ----
  int ResolveName(std::string_view name);
  int ResolveAddress(std::string_view address);
  int LookupServiceByName(std::string_view name);
  int LookupServiceByPort(uint16_t port);
  int SetServiceProtocol(std::string_view protocol) {
    service_protocol_ = std::string(protocol);
    return 0;
  }
  // Clears the error and cancels the requests from position n on.
  int ResetRequests(int n);

  int pending_requests() const { return queue_.count(); }
  int request_id() const { return static_cast<int>(static_cast<uint32_t>(last_request_)); }
  const std::string& host_address() const { return host_address_; }
  const std::string& host_other_addresses() const { return host_other_addresses_; }
  const std::string& host_name() const { return host_name_; }
  const std::string& host_aliases() const { return host_aliases_; }
  int service_port() const { return service_port_; }
  const std::string& service_protocol() const { return service_protocol_; }
  const std::string& service_name() const { return service_name_; }
  const std::string& service_aliases() const { return service_aliases_; }

  // ---- Adapters and machine parameters ----
  // Reloads the list of the chosen interface; the number of adapters.
  int LoadAdapters();
  // Selects an adapter; a known count below 0 reloads the list first. 0 or 169.
  int SelectAdapter(int index, int known_count);
  // Reloads the machine's network parameters; false when they cannot be read.
  bool LoadNetworkParams();
  int DhcpOperation(bool renew);
  int GetMacAddress(std::string_view address, std::string* answer);

  const AdapterDetails& details() const { return details_; }
  int adapter_index() const { return adapter_index_; }
  std::string NodeTypeText();
  std::string ScopeId();
  std::string DomainName();
  int RoutingEnabled();
  int ArpProxyEnabled();
  int DnsEnabled();
  std::string FirstDnsServer();
  std::string OtherDnsServers();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;

 private:
  // Takes a slot and starts a look-up with `start`; 0 or the start's failure code.
  template <class Start>
  int Queue(Start&& start);
  int ResolveIPv6Name(const std::string& name);
  int ResolveIPv6Address(const std::string& address);
  std::string IPv6Text(const platform::SocketAddress& address) const;
  // The queue position of a completed request; -1, with the error event, for none.
  int FindCompleted(uintptr_t task);
  void OnHostLookupDone(uintptr_t task, intptr_t lparam);
  void OnServiceLookupDone(uintptr_t task, intptr_t lparam);
  void CompleteRequest(int request_id, int status);
  void FireRequestComplete(int request_id, int status, std::string_view description);

  void FillFromOld(const platform::OldAdapter& a);
  void FillFromNew(const platform::NewAdapter& a);
  void LoadPerAdapterDns(uint32_t if_index);
  const platform::NetworkParams* Params();

  RequestQueue queue_;
  platform::LookupTask last_request_ = 0;
  std::string host_address_;
  std::string host_other_addresses_;
  std::string host_name_;
  std::string host_aliases_;
  int32_t service_port_ = 0;
  std::string service_protocol_;
  std::string service_name_;
  std::string service_aliases_;

  std::vector<platform::OldAdapter> old_adapters_;
  std::vector<platform::NewAdapter> new_adapters_;
  int adapter_index_ = 0;
  bool has_per_adapter_ = false;
  std::vector<std::string> per_adapter_dns_;
  bool default_to_machine_settings_ = true;
  bool has_params_ = false;
  platform::NetworkParams params_;
  bool use_old_api_ = false;
  AdapterDetails details_;
  int64_t adapters_read_time_ = 0;
  std::string arp_address_;

  friend struct IpInfoSettings;
};

// The addresses of a host record other than its first one's text, space-separated.
std::string OtherHostAddresses(const std::vector<uint32_t>& addresses, const std::string& first);
// Seconds since 1970 (UTC) now, rounded down.
int64_t UnixTimeNow();
// "MM/DD/YYYY hh:mm:ss" in local time of an instant in seconds since 1970 (UTC).
std::string FormatLeaseTime(int64_t seconds);
// A hardware address as lowercase hexadecimal pairs joined by "-".
std::string FormatPhysicalAddress(const std::vector<uint8_t>& bytes);
// The mask of a prefix length, "%d.%d.%d.%d".
std::string PrefixMask(int prefix_length);
// The type names of the two adapter interfaces; other values in decimal.
std::string OldAdapterTypeText(uint32_t type);
std::string NewAdapterTypeText(uint32_t type);

}  // namespace zentrik::ipinfo
