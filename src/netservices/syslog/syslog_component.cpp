// SysLog: the table that binds the component's ids to the syslog engine.
#include "framework/component_object.h"
#include "netservices/syslog/syslog_engine.h"
#include "zentrik/syslog.h"

namespace zentrik::syslog {
namespace {

class SysLogComponentEngine : public SysLogEngine {
 public:
  SysLogComponentEngine() { Init(); }
};

using E = SysLogComponentEngine;

const Property<E> kProperties[] = {
    BoolProp<E, &E::active, &E::SetActive>(ZK_SYSLOG_PROP_ACTIVE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_SYSLOG_PROP_LOCAL_HOST),
    IntProp<E, &E::GetLocalPort, &E::SetLocalPort>(ZK_SYSLOG_PROP_LOCAL_PORT),
    TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(ZK_SYSLOG_PROP_REMOTE_HOST),
    IntProp<E, &E::GetRemotePort, &E::SetRemotePort>(ZK_SYSLOG_PROP_REMOTE_PORT),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_SYSLOG_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_SYSLOG_METHOD_DO_EVENTS),
    Call<E, &E::SendPacket>(ZK_SYSLOG_METHOD_SEND_PACKET),
};

const EventBinding kEvents[] = {
    {kSysLogEventError, ZK_SYSLOG_EVENT_ERROR},
    {kSysLogEventPacketIn, ZK_SYSLOG_EVENT_PACKET_IN},
};

}  // namespace
}  // namespace zentrik::syslog

ZENTRIK_EXPORT_COMPONENT(SysLog, zentrik::syslog::SysLogComponentEngine,
                         zentrik::syslog::kProperties, zentrik::syslog::kMethods,
                         zentrik::syslog::kEvents, zentrik::StaticKind::kSockets)
