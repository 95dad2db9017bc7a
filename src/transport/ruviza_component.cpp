// RUViza: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "transport/ruviza_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/ruviza.h"

namespace zentrik {
namespace {

using E = RUVizaEngine;

const Property<E> kProperties[] = {
    BoolProp<E, &E::accept_data, &E::SetAcceptData>(ZK_RUVIZA_PROP_ACCEPT_DATA),
    IntProp<E, &E::BytesSent>(ZK_RUVIZA_PROP_BYTES_SENT),
    BoolProp<E, &E::IsConnected, &E::SetConnectedProperty>(ZK_RUVIZA_PROP_CONNECTED),
    BytesProp<E, kNoSetter, &E::SetOutgoingData>(ZK_RUVIZA_PROP_OUTGOING_DATA),
    BytesProp<E, &E::Eol, &E::SetEolProperty>(ZK_RUVIZA_PROP_EOL),
    FirewallAutoDetectProp<E>(ZK_RUVIZA_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_RUVIZA_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_RUVIZA_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_RUVIZA_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_RUVIZA_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_RUVIZA_PROP_FIREWALL_USER),
    KeepAliveProp<E>(ZK_RUVIZA_PROP_KEEP_ALIVE),
    LingerProp<E>(ZK_RUVIZA_PROP_LINGER),
    LocalHostProp<E>(ZK_RUVIZA_PROP_LOCAL_HOST),
    LocalPortProp<E>(ZK_RUVIZA_PROP_LOCAL_PORT),
    RemoteHostProp<E>(ZK_RUVIZA_PROP_REMOTE_HOST),
    RemotePortProp<E>(ZK_RUVIZA_PROP_REMOTE_PORT),
    BoolProp<E, &E::LineMode, &E::SetLineMode>(ZK_RUVIZA_PROP_LINE_MODE),
    TimeoutProp<E>(ZK_RUVIZA_PROP_TIMEOUT),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_RUVIZA_METHOD_CONFIG),
    Call<E, &E::Connect>(ZK_RUVIZA_METHOD_CONNECT),
    Call<E, &E::Disconnect>(ZK_RUVIZA_METHOD_DISCONNECT),
    Call<E, &E::DoEvents>(ZK_RUVIZA_METHOD_DO_EVENTS),
    Call<E, &E::GetLine>(ZK_RUVIZA_METHOD_GET_LINE),
    Call<E, &E::InterruptMethod>(ZK_RUVIZA_METHOD_INTERRUPT),
    Call<E, &E::Send>(ZK_RUVIZA_METHOD_SEND),
    Call<E, &E::SendFile>(ZK_RUVIZA_METHOD_SEND_FILE),
    Call<E, &E::SendLine>(ZK_RUVIZA_METHOD_SEND_LINE),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_RUVIZA_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_RUVIZA_EVENT_CONNECTION_STATUS},
    {E::kDataIn, ZK_RUVIZA_EVENT_DATA_IN},
    {E::kDisconnected, ZK_RUVIZA_EVENT_DISCONNECTED},
    {E::kError, ZK_RUVIZA_EVENT_ERROR},
    {E::kReadyToSend, ZK_RUVIZA_EVENT_READY_TO_SEND},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(RUViza, zentrik::RUVizaEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)
