// IPMonitor: the table that binds the component's ids to the capture engine.
#include "framework/component_object.h"
#include "netservices/ipmonitor/ipmonitor_engine.h"
#include "zentrik/ipmonitor.h"

namespace zentrik::ipmonitor {
namespace {

class IpMonitorComponentEngine : public IpMonitorEngine {
 public:
  IpMonitorComponentEngine() { Init(); }
  std::string PacketData() const { return std::string(packet_data()); }
};

using E = IpMonitorComponentEngine;

const Property<E> kProperties[] = {
    BoolProp<E, &E::GetAcceptData, &E::SetAcceptData>(ZK_IPMONITOR_PROP_ACCEPT_DATA),
    BoolProp<E, &E::IsActive, &E::Activate>(ZK_IPMONITOR_PROP_ACTIVE),
    BytesProp<E, &E::PacketData>(ZK_IPMONITOR_PROP_PACKET_DATA),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_IPMONITOR_PROP_LOCAL_HOST),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_IPMONITOR_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_IPMONITOR_METHOD_DO_EVENTS),
    Call<E, &E::ReportLocalAddress>(ZK_IPMONITOR_METHOD_REPORT_LOCAL_ADDRESS),
};

const EventBinding kEvents[] = {
    {kIcmpError, ZK_IPMONITOR_EVENT_ERROR},
    {kIpMonitorLocalAddress, ZK_IPMONITOR_EVENT_LOCAL_ADDRESS},
    {kIpMonitorPacket, ZK_IPMONITOR_EVENT_IP_PACKET},
};

}  // namespace
}  // namespace zentrik::ipmonitor

ZENTRIK_EXPORT_COMPONENT(IPMonitor, zentrik::ipmonitor::IpMonitorComponentEngine,
                         zentrik::ipmonitor::kProperties, zentrik::ipmonitor::kMethods,
                         zentrik::ipmonitor::kEvents, zentrik::StaticKind::kIcmp)
