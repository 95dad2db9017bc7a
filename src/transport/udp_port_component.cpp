// UDPPort: the datagram engine as it is, bound to the component's ids.
#include "framework/component_object.h"
#include "framework/config_table.h"
#include "transport/udp_socket.h"
#include "zentrik/udpport.h"

namespace zentrik {
namespace {

class UdpPortEngine : public UdpSocket {
 public:
  UdpPortEngine() {
    Init();
    SetLocalPort(0);
    SetRemoteHost({});
    SetRemotePort(0);
    SetTimeToLive(0);
  }
  int SetOutgoingData(std::string_view bytes) { return Send(bytes); }
  int SendBytes(Bytes bytes) { return Send(bytes.data); }
};

using E = UdpPortEngine;
const Property<E> kProperties[] = {
    BoolProp<E, &E::GetAcceptData, &E::SetAcceptData>(ZK_UDPPORT_PROP_ACCEPT_DATA),
    BoolProp<E, &E::IsActive, &E::SetActive>(ZK_UDPPORT_PROP_ACTIVE),
    BytesProp<E, kNoSetter, &E::SetOutgoingData>(ZK_UDPPORT_PROP_OUTGOING_DATA),
    BoolProp<E, &E::GetDontRoute, &E::SetDontRoute>(ZK_UDPPORT_PROP_DONT_ROUTE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_UDPPORT_PROP_LOCAL_HOST),
    IntProp<E, &E::GetLocalPort, &E::SetLocalPort>(ZK_UDPPORT_PROP_LOCAL_PORT),
    TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(ZK_UDPPORT_PROP_REMOTE_HOST),
    IntProp<E, &E::GetRemotePort, &E::SetRemotePort>(ZK_UDPPORT_PROP_REMOTE_PORT),
    IntProp<E, &E::time_to_live, &E::SetTimeToLive>(ZK_UDPPORT_PROP_TIME_TO_LIVE),
};
const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_UDPPORT_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_UDPPORT_METHOD_DO_EVENTS),
    Call<E, &E::SendBytes>(ZK_UDPPORT_METHOD_SEND),
};
const EventBinding kEvents[] = {
    {kDatagramDataIn, ZK_UDPPORT_EVENT_DATA_IN},
    {kDatagramError, ZK_UDPPORT_EVENT_ERROR},
    {kDatagramReadyToSend, ZK_UDPPORT_EVENT_READY_TO_SEND},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(UDPPort, zentrik::UdpPortEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)
