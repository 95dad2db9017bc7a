#include "netservices/ipmonitor/ipmonitor_engine.h"

#include "framework/config_table.h"
#include "netservices/ipmonitor/ip_packet.h"

namespace zentrik::ipmonitor {
namespace {

constexpr int kCaptureBufferSize = 8000;
constexpr int kCaptureInBufferSize = 131072;

// Clears the current packet when the event is over, however the handler left it.
class PacketScope {
 public:
  PacketScope(std::string_view& slot, std::string_view packet) : slot_(slot) { slot_ = packet; }
  ~PacketScope() { slot_ = {}; }
  PacketScope(const PacketScope&) = delete;
  PacketScope& operator=(const PacketScope&) = delete;

 private:
  std::string_view& slot_;
};

}  // namespace

int IpMonitorEngine::Init() {
  capture_mode_ = true;
  const int ok = IcmpEngine::Init();
  receive_all_mode_ = 1;
  SetMaxPacketSize(kCaptureBufferSize);
  return ok;
}

int IpMonitorEngine::Activate(bool on) {
  SetActive(false);
  if (!on) return 0;
  const std::string local = IcmpEngine::GetLocalHost();
  IcmpEngine::SetLocalHost(local);
  if (const int code = SetActive(true)) return code;
  SetInBufferSize(kCaptureInBufferSize);
  return platform::SetReceiveAll(socket_, static_cast<uint32_t>(receive_all_mode_));
}

int IpMonitorEngine::ReportLocalAddress() {
  if (!IsActive()) Activate(true);
  const std::string local = IcmpEngine::GetLocalHost();
  Raise(kIpMonitorLocalAddress, {EventArg::Text(local)});
  SetActive(false);
  return 0;
}

int IpMonitorEngine::FireDataIn(int, int, std::string_view data, bool, std::string_view) {
  return ParsePacket(data);
}

int IpMonitorEngine::ParsePacket(std::string_view datagram) {
  PacketScope scope(current_packet_, datagram);
  const auto p = ParseIpv4Packet(datagram);
  if (!p) return 0;
  Raise(kIpMonitorPacket,
        {EventArg::Text(p->source), EventArg::Int(p->source_port), EventArg::Text(p->destination),
         EventArg::Int(p->destination_port), EventArg::Int(p->version),
         EventArg::Int(p->type_of_service), EventArg::Int(p->identification),
         EventArg::Int(p->flags), EventArg::Int(p->fragment_offset), EventArg::Int(p->time_to_live),
         EventArg::Int(p->checksum), EventArg::Int(p->protocol), EventArg::Bytes(p->payload)});
  return 0;
}

struct IpMonitorSettings {
  static inline const Setting<IpMonitorEngine> kTable[] = {
      IntSetting<IpMonitorEngine, &IpMonitorEngine::receive_all_mode_>("ReceiveAllMode"),
  };
};

int IpMonitorEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, IpMonitorSettings::kTable, request, answer,
                     [&] { return IcmpEngine::Config(request, answer); });
}

}  // namespace zentrik::ipmonitor
