// RCP: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "transfer/rcmd/rexec_rows.h"
#include "transfer/rcp/rcp_engine.h"
#include "zentrik/rcp.h"

namespace zentrik {
namespace {

using E = RcpEngine;

const Property<E> kProperties[] = {
    TextProp<E, &E::file_mode, &E::SetFileMode>(ZK_RCP_PROP_FILE_MODE),
    FirewallAutoDetectProp<E>(ZK_RCP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_RCP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_RCP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_RCP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_RCP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_RCP_PROP_FIREWALL_USER),
    BoolProp<E, &E::Idle>(ZK_RCP_PROP_IDLE),
    FileNameProp<E, &E::GetLocalFile, &E::SetLocalFile>(ZK_RCP_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_RCP_PROP_LOCAL_HOST),
    LocalPortProp<E>(ZK_RCP_PROP_LOCAL_PORT),
    TextProp<E, &rcmd_rows::SecondUser<E>, &E::SetPassword>(ZK_RCP_PROP_PASSWORD),
    IntProp<E, &E::protocol, &E::SetProtocol>(ZK_RCP_PROP_PROTOCOL),
    TextProp<E, &E::remote_file, &E::SetRemoteFile>(ZK_RCP_PROP_REMOTE_FILE),
    RemoteHostProp<E>(ZK_RCP_PROP_REMOTE_HOST),
    RemotePortProp<E>(ZK_RCP_PROP_REMOTE_PORT),
    TimeoutProp<E>(ZK_RCP_PROP_TIMEOUT),
    TextProp<E, &rcmd_rows::FirstUser<E>, &E::SetUser>(ZK_RCP_PROP_USER),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_RCP_METHOD_CONFIG),         Call<E, &E::DoEvents>(ZK_RCP_METHOD_DO_EVENTS),
    Call<E, &E::Download>(ZK_RCP_METHOD_DOWNLOAD), Call<E, &E::Cancel>(ZK_RCP_METHOD_INTERRUPT),
    Call<E, &E::Upload>(ZK_RCP_METHOD_UPLOAD),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_RCP_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_RCP_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_RCP_EVENT_DISCONNECTED},
    {E::kError, ZK_RCP_EVENT_ERROR},
    {E::kProgress, ZK_RCP_EVENT_PROGRESS},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(RCP, zentrik::RcpEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)
