// MCast: the multicast engine bound to the component's ids.
#include "framework/component_object.h"
#include "transport/mcast_engine.h"
#include "zentrik/mcast.h"

namespace zentrik {
namespace {

class McastComponentEngine : public McastEngine {
 public:
  McastComponentEngine() {
    Init();
    SetLocalPort(0);
    SetMulticastGroup({});
    SetRemoteHost({});
    SetRemotePort(0);
    SetTimeToLive(7);
  }
  int SetOutgoingData(std::string_view bytes) { return Send(bytes); }
  int SendBytes(Bytes bytes) { return Send(bytes.data); }
};

using E = McastComponentEngine;
const Property<E> kProperties[] = {
    BoolProp<E, &E::GetAcceptData, &E::SetAcceptData>(ZK_MCAST_PROP_ACCEPT_DATA),
    BoolProp<E, &E::IsActive, &E::SetActive>(ZK_MCAST_PROP_ACTIVE),
    BytesProp<E, kNoSetter, &E::SetOutgoingData>(ZK_MCAST_PROP_OUTGOING_DATA),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_MCAST_PROP_LOCAL_HOST),
    IntProp<E, &E::GetLocalPort, &E::SetLocalPort>(ZK_MCAST_PROP_LOCAL_PORT),
    BoolProp<E, &E::loopback, &E::SetLoopback>(ZK_MCAST_PROP_LOOPBACK),
    TextProp<E, &E::GetMulticastGroup, &E::SetMulticastGroup>(ZK_MCAST_PROP_MULTICAST_GROUP),
    TextProp<E, &E::GetReceiveInterface, &E::SetReceiveInterface>(ZK_MCAST_PROP_RECEIVE_INTERFACE),
    TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(ZK_MCAST_PROP_REMOTE_HOST),
    IntProp<E, &E::GetRemotePort, &E::SetRemotePort>(ZK_MCAST_PROP_REMOTE_PORT),
    TextProp<E, &E::GetSendInterface, &E::SetSendInterface>(ZK_MCAST_PROP_SEND_INTERFACE),
    IntProp<E, &E::multicast_ttl, &E::SetTimeToLive>(ZK_MCAST_PROP_TIME_TO_LIVE),
};
const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_MCAST_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_MCAST_METHOD_DO_EVENTS),
    Call<E, &E::SendBytes>(ZK_MCAST_METHOD_SEND),
};
const EventBinding kEvents[] = {
    {kDatagramDataIn, ZK_MCAST_EVENT_DATA_IN},
    {kDatagramError, ZK_MCAST_EVENT_ERROR},
    {kDatagramReadyToSend, ZK_MCAST_EVENT_READY_TO_SEND},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(MCast, zentrik::McastComponentEngine, zentrik::kProperties,
                         zentrik::kMethods, zentrik::kEvents, zentrik::StaticKind::kSockets)
