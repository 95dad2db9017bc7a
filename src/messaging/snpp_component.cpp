// SNPP: the table that binds the component's ids to the paging client.
#include "framework/component_object.h"
#include "messaging/snpp/snpp_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/snpp.h"

namespace zentrik::snpp {
namespace {

constexpr int kComponentTimeout = 60;

class SnppComponentEngine : public SnppEngine {
 public:
  SnppComponentEngine() {
    SetRemoteHost({});
    SetTimeout(kComponentTimeout);
  }
  bool ConnectedState() { return IsConnected(); }
  // Command is write-only: a read gives nothing.
  std::string NoText() { return {}; }
};

using E = SnppComponentEngine;

const Property<E> kProperties[] = {
    TextProp<E, &E::caller_id_, &E::caller_id_>(ZK_SNPP_PROP_CALLER_ID),
    TextProp<E, &E::NoText, &E::SetCommand>(ZK_SNPP_PROP_COMMAND),
    BoolProp<E, &E::ConnectedState, &E::SetConnectedState>(ZK_SNPP_PROP_CONNECTED),
    FirewallAutoDetectProp<E>(ZK_SNPP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_SNPP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_SNPP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_SNPP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_SNPP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_SNPP_PROP_FIREWALL_USER),
    BoolProp<E, &E::IsIdle>(ZK_SNPP_PROP_IDLE),
    TextProp<E, &E::LastReply>(ZK_SNPP_PROP_LAST_REPLY),
    LocalHostProp<E>(ZK_SNPP_PROP_LOCAL_HOST),
    TextProp<E, &E::message_, &E::message_>(ZK_SNPP_PROP_MESSAGE),
    TextProp<E, &E::pager_id_, &E::pager_id_>(ZK_SNPP_PROP_PAGER_ID),
    RemoteHostProp<E>(ZK_SNPP_PROP_REMOTE_HOST),
    RemotePortProp<E>(ZK_SNPP_PROP_REMOTE_PORT),
    TimeoutProp<E>(ZK_SNPP_PROP_TIMEOUT),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_SNPP_METHOD_CONFIG),
    Call<E, &E::Connect>(ZK_SNPP_METHOD_CONNECT),
    Call<E, &E::Disconnect>(ZK_SNPP_METHOD_DISCONNECT),
    Call<E, &E::DoEvents>(ZK_SNPP_METHOD_DO_EVENTS),
    Call<E, &E::InterruptAction>(ZK_SNPP_METHOD_INTERRUPT),
    Call<E, &E::ResetAction>(ZK_SNPP_METHOD_RESET),
    Call<E, &E::SendPageAction>(ZK_SNPP_METHOD_SEND_PAGE),
};

const EventBinding kEvents[] = {
    {E::kConnectionStatus, ZK_SNPP_EVENT_CONNECTION_STATUS},
    {E::kError, ZK_SNPP_EVENT_ERROR},
    {E::kProtocolTrace, ZK_SNPP_EVENT_PROTOCOL_TRACE},
};

}  // namespace
}  // namespace zentrik::snpp

ZENTRIK_EXPORT_COMPONENT(SNPP, zentrik::snpp::SnppComponentEngine, zentrik::snpp::kProperties,
                         zentrik::snpp::kMethods, zentrik::snpp::kEvents,
                         zentrik::StaticKind::kSockets)
