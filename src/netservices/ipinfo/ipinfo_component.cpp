// IPInfo: the table that binds the component's ids to the look-up and adapter engine.
#include "framework/component_object.h"
#include "netservices/ipinfo/ipinfo_engine.h"
#include "zentrik/ipinfo.h"

namespace zentrik::ipinfo {
namespace {

class IpInfoComponentEngine : public IpInfoEngine {
 public:
  IpInfoComponentEngine() {
    const int count = Init();
    SelectAdapter(0, count);
    ResetRequests(0);
    LookupServiceByName({});
    LookupServiceByPort(0);
    SetServiceProtocol({});
    ClearError();
  }

  int AdapterCount() { return LoadAdapters(); }
  int SetAdapterIndex(int index) { return SelectAdapter(index, -1); }
  int SetServicePort(int port) { return LookupServiceByPort(static_cast<uint16_t>(port)); }
  const std::string& Description() const { return details().description; }
  int InterfaceIndex() const { return details().interface_index; }
  bool DhcpEnabled() const { return details().dhcp_enabled != 0; }
  const std::string& DhcpServer() const { return details().dhcp_server; }
  const std::string& DnsServers() const { return details().dns_servers; }
  const std::string& Gateway() const { return details().gateway; }
  const std::string& IpAddress() const { return details().ip_address; }
  const std::string& Ipv6Address() const { return details().ipv6_address; }
  const std::string& LeaseExpires() const { return details().lease_expires; }
  const std::string& LeaseObtained() const { return details().lease_obtained; }
  const std::string& Name() const { return details().adapter_name; }
  const std::string& OtherAddresses() const { return details().other_ip_addresses; }
  const std::string& PhysicalAddress() const { return details().physical_address; }
  const std::string& PrimaryWins() const { return details().primary_wins; }
  const std::string& SecondaryWins() const { return details().secondary_wins; }
  const std::string& SubnetMask() const { return details().subnet_mask; }
  const std::string& Type() const { return details().type; }
  bool UsesWins() const { return details().uses_wins != 0; }
  int ZoneIndex() const { return details().zone_index; }

  int ReleaseDhcp() { return Dhcp(false); }
  int RenewDhcp() { return Dhcp(true); }
  int DoEventsMethod() {
    WaitStep();
    return 0;
  }
  int Reset() {
    LoadNetworkParams();
    LoadAdapters();
    return ResetRequests(0);
  }
  int ResolveAddressMethod(std::string_view address, std::string* answer) {
    const int code = ResolveAddress(address);
    *answer = host_name();
    return code;
  }
  int ResolveNameMethod(std::string_view name, std::string* answer) {
    const int code = ResolveName(name);
    *answer = host_address();
    return code;
  }

 private:
  // The adapter is selected again after a lease changed, so that its record shows the lease.
  int Dhcp(bool renew) {
    ClearError();
    if (const int code = DhcpOperation(renew)) return code;
    return SelectAdapter(adapter_index(), -1);
  }
};

using E = IpInfoComponentEngine;

const Property<E> kProperties[] = {
    IntProp<E, &E::AdapterCount>(ZK_IPINFO_PROP_ADAPTER_COUNT),
    TextProp<E, &E::Description>(ZK_IPINFO_PROP_ADAPTER_DESCRIPTION),
    IntProp<E, &E::InterfaceIndex>(ZK_IPINFO_PROP_ADAPTER_INTERFACE_INDEX),
    BoolProp<E, &E::DhcpEnabled>(ZK_IPINFO_PROP_ADAPTER_DHCP_ENABLED),
    TextProp<E, &E::DhcpServer>(ZK_IPINFO_PROP_ADAPTER_DHCP_SERVER),
    TextProp<E, &E::DnsServers>(ZK_IPINFO_PROP_ADAPTER_DNS_SERVERS),
    TextProp<E, &E::Gateway>(ZK_IPINFO_PROP_ADAPTER_GATEWAY),
    IntProp<E, &E::adapter_index, &E::SetAdapterIndex>(ZK_IPINFO_PROP_ADAPTER_INDEX),
    TextProp<E, &E::IpAddress>(ZK_IPINFO_PROP_ADAPTER_IP_ADDRESS),
    TextProp<E, &E::Ipv6Address>(ZK_IPINFO_PROP_ADAPTER_IPV6_ADDRESS),
    TextProp<E, &E::LeaseExpires>(ZK_IPINFO_PROP_ADAPTER_LEASE_EXPIRES),
    TextProp<E, &E::LeaseObtained>(ZK_IPINFO_PROP_ADAPTER_LEASE_OBTAINED),
    TextProp<E, &E::Name>(ZK_IPINFO_PROP_ADAPTER_NAME),
    TextProp<E, &E::OtherAddresses>(ZK_IPINFO_PROP_ADAPTER_OTHER_IP_ADDRESSES),
    TextProp<E, &E::PhysicalAddress>(ZK_IPINFO_PROP_ADAPTER_PHYSICAL_ADDRESS),
    TextProp<E, &E::PrimaryWins>(ZK_IPINFO_PROP_ADAPTER_PRIMARY_WINS_SERVER),
    TextProp<E, &E::SecondaryWins>(ZK_IPINFO_PROP_ADAPTER_SECONDARY_WINS_SERVER),
    TextProp<E, &E::SubnetMask>(ZK_IPINFO_PROP_ADAPTER_SUBNET_MASK),
    TextProp<E, &E::Type>(ZK_IPINFO_PROP_ADAPTER_TYPE),
    BoolProp<E, &E::UsesWins>(ZK_IPINFO_PROP_ADAPTER_USES_WINS),
    IntProp<E, &E::ZoneIndex>(ZK_IPINFO_PROP_ADAPTER_ZONE_INDEX),
    IntProp<E, &E::ArpProxyEnabled>(ZK_IPINFO_PROP_ARP_PROXY_ENABLED),
    TextProp<E, &E::ScopeId>(ZK_IPINFO_PROP_NETBIOS_SCOPE_ID),
    IntProp<E, &E::DnsEnabled>(ZK_IPINFO_PROP_DNS_ENABLED),
    TextProp<E, &E::FirstDnsServer>(ZK_IPINFO_PROP_DNS_SERVER),
    TextProp<E, &E::DomainName>(ZK_IPINFO_PROP_DOMAIN_NAME),
    TextProp<E, &E::host_address, &E::ResolveAddress>(ZK_IPINFO_PROP_HOST_ADDRESS),
    TextProp<E, &E::host_aliases>(ZK_IPINFO_PROP_HOST_ALIASES),
    TextProp<E, &E::host_name, &E::ResolveName>(ZK_IPINFO_PROP_HOST_NAME),
    TextProp<E, &E::GetLocalHost>(ZK_IPINFO_PROP_LOCAL_HOST),
    TextProp<E, &E::NodeTypeText>(ZK_IPINFO_PROP_NODE_TYPE),
    TextProp<E, &E::host_other_addresses>(ZK_IPINFO_PROP_HOST_OTHER_ADDRESSES),
    TextProp<E, &E::OtherDnsServers>(ZK_IPINFO_PROP_OTHER_DNS_SERVERS),
    IntProp<E, &E::pending_requests, &E::ResetRequests>(ZK_IPINFO_PROP_PENDING_REQUESTS),
    IntProp<E, &E::request_id>(ZK_IPINFO_PROP_REQUEST_ID),
    IntProp<E, &E::RoutingEnabled>(ZK_IPINFO_PROP_ROUTING_ENABLED),
    TextProp<E, &E::service_aliases>(ZK_IPINFO_PROP_SERVICE_ALIASES),
    TextProp<E, &E::service_name, &E::LookupServiceByName>(ZK_IPINFO_PROP_SERVICE_NAME),
    IntProp<E, &E::service_port, &E::SetServicePort>(ZK_IPINFO_PROP_SERVICE_PORT),
    TextProp<E, &E::service_protocol, &E::SetServiceProtocol>(ZK_IPINFO_PROP_SERVICE_PROTOCOL),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_IPINFO_METHOD_CONFIG),
    Call<E, &E::ReleaseDhcp>(ZK_IPINFO_METHOD_RELEASE_DHCP),
    Call<E, &E::RenewDhcp>(ZK_IPINFO_METHOD_RENEW_DHCP),
    Call<E, &E::DoEventsMethod>(ZK_IPINFO_METHOD_DO_EVENTS),
    Call<E, &E::GetMacAddress>(ZK_IPINFO_METHOD_GET_MAC_ADDRESS),
    Call<E, &E::Reset>(ZK_IPINFO_METHOD_RESET),
    Call<E, &E::ResolveAddressMethod>(ZK_IPINFO_METHOD_RESOLVE_ADDRESS),
    Call<E, &E::ResolveNameMethod>(ZK_IPINFO_METHOD_RESOLVE_NAME),
};

const EventBinding kEvents[] = {
    {kIpInfoError, ZK_IPINFO_EVENT_ERROR},
    {kIpInfoRequestComplete, ZK_IPINFO_EVENT_REQUEST_COMPLETE},
};

}  // namespace
}  // namespace zentrik::ipinfo

ZENTRIK_EXPORT_COMPONENT(IPInfo, zentrik::ipinfo::IpInfoComponentEngine,
                         zentrik::ipinfo::kProperties, zentrik::ipinfo::kMethods,
                         zentrik::ipinfo::kEvents, zentrik::StaticKind::kIpHelper)
