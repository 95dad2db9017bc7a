// Ping: the Ping engine bound to the component's ids.
#include "framework/component_object.h"
#include "transport/ping_engine.h"
#include "zentrik/ping.h"

namespace zentrik {
namespace {

class PingComponentEngine : public PingEngine {
 public:
  PingComponentEngine() {
    Init();
    SetPacketSize(64);
    SetRemoteHost({});
    SetTimeout(60);
  }
};

using E = PingComponentEngine;
const Property<E> kProperties[] = {
    BoolProp<E, &E::IsActive, &E::SetActive>(ZK_PING_PROP_ACTIVE),
    BoolProp<E, &E::Idle>(ZK_PING_PROP_IDLE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_PING_PROP_LOCAL_HOST),
    IntProp<E, &E::packet_size, &E::SetPacketSize>(ZK_PING_PROP_PACKET_SIZE),
    TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(ZK_PING_PROP_REMOTE_HOST),
    IntProp<E, &E::request_id>(ZK_PING_PROP_REQUEST_ID),
    TextProp<E, &E::response_source>(ZK_PING_PROP_RESPONSE_SOURCE),
    IntProp<E, &E::response_time>(ZK_PING_PROP_RESPONSE_TIME),
    IntProp<E, &E::GetTimeout, &E::SetPingTimeout>(ZK_PING_PROP_TIMEOUT),
    IntProp<E, &E::GetTimeToLive, &E::SetTimeToLive>(ZK_PING_PROP_TIME_TO_LIVE),
    IntProp<E, &E::GetMessageType, &E::SetMessageType>(ZK_PING_PROP_MESSAGE_TYPE),
};
const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_PING_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_PING_METHOD_DO_EVENTS),
    Call<E, &E::Interrupt>(ZK_PING_METHOD_INTERRUPT),
    Call<E, &E::PingHost>(ZK_PING_METHOD_PING_HOST),
    Call<E, &E::WakeOnLan>(ZK_PING_METHOD_WAKE_ON_LAN),
};
const EventBinding kEvents[] = {
    {kIcmpError, ZK_PING_EVENT_ERROR},
    {kPingResponse, ZK_PING_EVENT_RESPONSE},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(Ping, zentrik::PingComponentEngine, zentrik::kProperties,
                         zentrik::kMethods, zentrik::kEvents, zentrik::StaticKind::kIcmp)
