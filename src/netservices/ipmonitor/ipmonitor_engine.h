#pragma once
// The IP monitor: a raw IP socket in receive-all mode on the ICMP engine, whose received
// datagrams are delivered whole and reported with their header fields, ports and payload.

#include <cstdint>
#include <string>
#include <string_view>

#include "transport/icmp_engine.h"

namespace zentrik::ipmonitor {

// The events of the monitor, by meaning (the ICMP engine's Error keeps its own).
enum IpMonitorEvent : int {
  kIpMonitorLocalAddress = 10,
  kIpMonitorPacket = 11,
};

class IpMonitorEngine : public IcmpEngine {
 public:
  // Whole datagrams on a socket of protocol 0, MaxPacketSize 8000.
  int Init();

  // Closes the capture socket; with `on` opens it again on the re-resolved local address and
  // switches it to receive-all mode. A failed switch leaves the socket open.
  int Activate(bool on);
  // Reports the local address, opening the socket for it when needed, and closes it.
  int ReportLocalAddress();
  // The data-in slot: reports one captured datagram.
  int ParsePacket(std::string_view datagram);

  // The datagram being reported; empty outside its event.
  std::string_view packet_data() const { return current_packet_; }

  int FireDataIn(int type, int code, std::string_view data, bool checksum_valid,
                 std::string_view source) override;
  int FireReadyToSend() override { return 0; }
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

 private:
  std::string_view current_packet_;
  int receive_all_mode_ = 1;

  friend struct IpMonitorSettings;
};

}  // namespace zentrik::ipmonitor
