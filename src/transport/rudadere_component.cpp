// RUDadere: the TCP server component, a table over the TcpServer engine.
#include "zentrik/rudadere.h"

#include "framework/component_object.h"
#include "transport/tcp_server.h"

namespace zentrik {
namespace {

using E = TcpServer;

// Per-connection rows take the connection id as their index.
constexpr Property<E> ById(Property<E> row) { return CheckedList<E, &E::HasConnection>(row); }

const Property<E> kProperties[] = {
    IntProp<E, &E::backlog, &E::set_backlog>(ZK_RUDADERE_PROP_CONNECTION_BACKLOG),
    IntProp<E, &E::connection_count>(ZK_RUDADERE_PROP_CONNECTION_COUNT),
    ById(BoolProp<E, &E::AcceptDataOf, &E::SetAcceptDataOf>(ZK_RUDADERE_PROP_ACCEPT_DATA)),
    ById(IntProp<E, &E::BytesSentOf>(ZK_RUDADERE_PROP_BYTES_SENT)),
    ById(BoolProp<E, &E::ConnectedOf, &E::SetConnectedOf>(ZK_RUDADERE_PROP_CONNECTED)),
    ById(TextProp<E, &E::ConnectionIdOf>(ZK_RUDADERE_PROP_CONNECTION_ID)),
    ById(BytesProp<E, kNoSetter, &E::SendOutgoingData>(ZK_RUDADERE_PROP_OUTGOING_DATA)),
    ById(BytesProp<E, &E::EolOf, &E::SetEolOf>(ZK_RUDADERE_PROP_EOL)),
    ById(TextProp<E, &E::LocalAddressOf>(ZK_RUDADERE_PROP_LOCAL_ADDRESS)),
    ById(IntProp<E, &E::MaxLineLengthOf, &E::SetMaxLineLengthOf>(ZK_RUDADERE_PROP_MAX_LINE_LENGTH)),
    ById(TextProp<E, &E::RemoteHostOf>(ZK_RUDADERE_PROP_REMOTE_HOST)),
    ById(IntProp<E, &E::RemotePortOf>(ZK_RUDADERE_PROP_REMOTE_PORT)),
    ById(BoolProp<E, &E::LineModeOf, &E::SetLineModeOf>(ZK_RUDADERE_PROP_LINE_MODE)),
    ById(IntProp<E, &E::TimeoutOf, &E::SetTimeoutOf>(ZK_RUDADERE_PROP_TIMEOUT)),
    BytesProp<E, &E::default_eol, &E::set_default_eol>(ZK_RUDADERE_PROP_DEFAULT_EOL),
    IntProp<E, &E::default_line_length, &E::SetDefaultLineLength>(
        ZK_RUDADERE_PROP_DEFAULT_MAX_LINE_LENGTH),
    IntProp<E, &E::default_line_mode, &E::set_default_line_mode>(
        ZK_RUDADERE_PROP_DEFAULT_LINE_MODE),
    IntProp<E, &E::default_timeout, &E::set_default_timeout>(ZK_RUDADERE_PROP_DEFAULT_TIMEOUT),
    BoolProp<E, &E::keep_alive, &E::set_keep_alive>(ZK_RUDADERE_PROP_KEEP_ALIVE),
    BoolProp<E, &E::linger, &E::set_linger>(ZK_RUDADERE_PROP_LINGER),
    BoolProp<E, &E::listening, &E::SetListening>(ZK_RUDADERE_PROP_LISTENING),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_RUDADERE_PROP_LOCAL_HOST),
    IntProp<E, &E::GetLocalPort, &E::SetLocalPort>(ZK_RUDADERE_PROP_LOCAL_PORT),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_RUDADERE_METHOD_CONFIG),
    Call<E, &E::DisconnectClient>(ZK_RUDADERE_METHOD_DISCONNECT),
    Call<E, &E::DoEvents>(ZK_RUDADERE_METHOD_DO_EVENTS),
    Call<E, &E::InterruptClient>(ZK_RUDADERE_METHOD_INTERRUPT),
    Call<E, &E::SendBytes>(ZK_RUDADERE_METHOD_SEND),
    Call<E, &E::SendFile>(ZK_RUDADERE_METHOD_SEND_FILE),
    Call<E, &E::SendLine>(ZK_RUDADERE_METHOD_SEND_LINE),
    Call<E, &E::Shutdown>(ZK_RUDADERE_METHOD_SHUTDOWN),
};

const EventBinding kEvents[] = {
    {TcpServer::kEventConnected, ZK_RUDADERE_EVENT_CONNECTED},
    {TcpServer::kEventConnectionRequest, ZK_RUDADERE_EVENT_CONNECTION_REQUEST},
    {TcpServer::kEventDataIn, ZK_RUDADERE_EVENT_DATA_IN},
    {TcpServer::kEventDisconnected, ZK_RUDADERE_EVENT_DISCONNECTED},
    {TcpServer::kEventError, ZK_RUDADERE_EVENT_ERROR},
    {TcpServer::kEventReadyToSend, ZK_RUDADERE_EVENT_READY_TO_SEND},
};

}  // namespace
}  // namespace zentrik

using zentrik::kEvents;
using zentrik::kMethods;
using zentrik::kProperties;
using zentrik::TcpServer;
ZENTRIK_EXPORT_COMPONENT(RUDadere, TcpServer, kProperties, kMethods, kEvents,
                         zentrik::StaticKind::kSockets)
