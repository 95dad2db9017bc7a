// Whois: the table that binds the component's ids to the Whois client.
#include "framework/component_object.h"
#include "netservices/whois/whois_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/whois.h"

namespace zentrik::whois {
namespace {

constexpr int kDefaultTimeout = 60;

class WhoisComponentEngine : public WhoisEngine {
 public:
  WhoisComponentEngine() {
    set_server({});
    SetTimeout(kDefaultTimeout);
  }
};

using E = WhoisComponentEngine;

const Property<E> kProperties[] = {
    TextProp<E, &E::default_server, &E::set_default_server>(ZK_WHOIS_PROP_DEFAULT_SERVER),
    TextProp<E, &E::domain_info>(ZK_WHOIS_PROP_DOMAIN_INFO),
    FirewallAutoDetectProp<E>(ZK_WHOIS_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_WHOIS_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_WHOIS_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_WHOIS_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_WHOIS_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_WHOIS_PROP_FIREWALL_USER),
    BoolProp<E, &E::IsIdle>(ZK_WHOIS_PROP_IDLE),
    LocalHostProp<E>(ZK_WHOIS_PROP_LOCAL_HOST),
    TextProp<E, &E::server, &E::set_server>(ZK_WHOIS_PROP_SERVER),
    TimeoutProp<E>(ZK_WHOIS_PROP_TIMEOUT),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_WHOIS_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_WHOIS_METHOD_DO_EVENTS),
    Call<E, &E::InterruptMethod>(ZK_WHOIS_METHOD_INTERRUPT),
    Call<E, &E::Query>(ZK_WHOIS_METHOD_QUERY),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_WHOIS_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_WHOIS_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_WHOIS_EVENT_DISCONNECTED},
    {E::kError, ZK_WHOIS_EVENT_ERROR},
};

}  // namespace
}  // namespace zentrik::whois

ZENTRIK_EXPORT_COMPONENT(Whois, zentrik::whois::WhoisComponentEngine, zentrik::whois::kProperties,
                         zentrik::whois::kMethods, zentrik::whois::kEvents,
                         zentrik::StaticKind::kSockets)
