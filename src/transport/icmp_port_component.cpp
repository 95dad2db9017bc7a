// ICMPPort: the ICMP engine as it is, bound to the component's ids.
#include "framework/component_object.h"
#include "transport/icmp_engine.h"
#include "zentrik/icmpport.h"

namespace zentrik {
namespace {

class IcmpPortEngine : public IcmpEngine {
 public:
  IcmpPortEngine() {
    Init();
    SetMessageCode(0);
    SetMessageType(0);
    SetRemoteHost({});
  }
  int SetOutgoingData(std::string_view bytes) { return Send(bytes); }
  int SendBytes(Bytes bytes) { return Send(bytes.data); }
};

using E = IcmpPortEngine;
const Property<E> kProperties[] = {
    BoolProp<E, &E::GetAcceptData, &E::SetAcceptData>(ZK_ICMPPORT_PROP_ACCEPT_DATA),
    BoolProp<E, &E::IsActive, &E::SetActive>(ZK_ICMPPORT_PROP_ACTIVE),
    BytesProp<E, kNoSetter, &E::SetOutgoingData>(ZK_ICMPPORT_PROP_OUTGOING_DATA),
    BoolProp<E, &E::GetDontRoute, &E::SetDontRoute>(ZK_ICMPPORT_PROP_DONT_ROUTE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_ICMPPORT_PROP_LOCAL_HOST),
    IntProp<E, &E::GetMessageCode, &E::SetMessageCode>(ZK_ICMPPORT_PROP_MESSAGE_CODE),
    IntProp<E, &E::GetMessageType, &E::SetMessageType>(ZK_ICMPPORT_PROP_MESSAGE_TYPE),
    TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(ZK_ICMPPORT_PROP_REMOTE_HOST),
    IntProp<E, &E::GetTimeToLive, &E::SetTimeToLive>(ZK_ICMPPORT_PROP_TIME_TO_LIVE),
};
const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_ICMPPORT_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_ICMPPORT_METHOD_DO_EVENTS),
    Call<E, &E::SendBytes>(ZK_ICMPPORT_METHOD_SEND),
};
const EventBinding kEvents[] = {
    {kIcmpDataIn, ZK_ICMPPORT_EVENT_DATA_IN},
    {kIcmpError, ZK_ICMPPORT_EVENT_ERROR},
    {kIcmpReadyToSend, ZK_ICMPPORT_EVENT_READY_TO_SEND},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(ICMPPort, zentrik::IcmpPortEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kIcmp)
