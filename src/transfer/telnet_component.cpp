// Telnet: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "transfer/telnet/telnet_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/telnet.h"

namespace zentrik {
namespace {

using E = TelnetEngine;

const Property<E> kProperties[] = {
    BoolProp<E, &E::accept_data, &E::SetAcceptData>(ZK_TELNET_PROP_ACCEPT_DATA),
    IntProp<E, &E::BytesSent>(ZK_TELNET_PROP_BYTES_SENT),
    IntProp<E, kNoSetter, &E::SendCommandByte>(ZK_TELNET_PROP_COMMAND),
    BoolProp<E, &E::IsConnected, &E::SetConnectedProperty>(ZK_TELNET_PROP_CONNECTED),
    BytesProp<E, kNoSetter, &E::SendData>(ZK_TELNET_PROP_DATA_TO_SEND),
    IntProp<E, kNoSetter, &E::SendDont>(ZK_TELNET_PROP_DONT_OPTION),
    IntProp<E, kNoSetter, &E::SendDo>(ZK_TELNET_PROP_DO_OPTION),
    BytesProp<E, kNoSetter, &E::SendSubOption>(ZK_TELNET_PROP_SUB_OPTION),
    FirewallAutoDetectProp<E>(ZK_TELNET_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_TELNET_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_TELNET_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_TELNET_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_TELNET_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_TELNET_PROP_FIREWALL_USER),
    KeepAliveProp<E>(ZK_TELNET_PROP_KEEP_ALIVE),
    LingerProp<E>(ZK_TELNET_PROP_LINGER),
    LocalHostProp<E>(ZK_TELNET_PROP_LOCAL_HOST),
    LocalPortProp<E>(ZK_TELNET_PROP_LOCAL_PORT),
    RemoteHostProp<E>(ZK_TELNET_PROP_REMOTE_HOST),
    RemotePortProp<E>(ZK_TELNET_PROP_REMOTE_PORT),
    TimeoutProp<E>(ZK_TELNET_PROP_TIMEOUT),
    BoolProp<E, &E::transparent, &E::set_transparent>(ZK_TELNET_PROP_TRANSPARENT),
    BytesProp<E, kNoSetter, &E::SendUrgent>(ZK_TELNET_PROP_URGENT_DATA),
    IntProp<E, kNoSetter, &E::SendWill>(ZK_TELNET_PROP_WILL_OPTION),
    IntProp<E, kNoSetter, &E::SendWont>(ZK_TELNET_PROP_WONT_OPTION),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_TELNET_METHOD_CONFIG),
    Call<E, &E::Connect>(ZK_TELNET_METHOD_CONNECT),
    Call<E, &E::Disconnect>(ZK_TELNET_METHOD_DISCONNECT),
    Call<E, &E::DoEvents>(ZK_TELNET_METHOD_DO_EVENTS),
    Call<E, &E::Send>(ZK_TELNET_METHOD_SEND),
};

const EventBinding kEvents[] = {
    {E::kCommand, ZK_TELNET_EVENT_COMMAND},
    {E::kConnected, ZK_TELNET_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_TELNET_EVENT_CONNECTION_STATUS},
    {E::kDataIn, ZK_TELNET_EVENT_DATA_IN},
    {E::kDisconnected, ZK_TELNET_EVENT_DISCONNECTED},
    {E::kDo, ZK_TELNET_EVENT_DO},
    {E::kDont, ZK_TELNET_EVENT_DONT},
    {E::kError, ZK_TELNET_EVENT_ERROR},
    {E::kReadyToSend, ZK_TELNET_EVENT_READY_TO_SEND},
    {E::kSubOption, ZK_TELNET_EVENT_SUB_OPTION},
    {E::kWill, ZK_TELNET_EVENT_WILL},
    {E::kWont, ZK_TELNET_EVENT_WONT},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(Telnet, zentrik::TelnetEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)
