#pragma once
// The Ping engine: echo requests over the ICMP engine, answered synchronously (a nonzero
// Timeout: the call waits for the matching answer) or as Response events (Timeout 0), and
// Wake-on-LAN magic packets.

#include <cstdint>
#include <string>
#include <string_view>

#include "transport/icmp_engine.h"

namespace zentrik {

enum PingEvent : int { kPingResponse = 4 };

enum PingCode : int {
  kDestinationUnreachable = 127,
  kBadMacAddress = 128,
};

class PingEngine : public IcmpEngine {
 public:
  // Defaults: a connected socket, echo requests, PacketSize 64.
  int Init();

  int PingHost(std::string_view host);
  int WakeOnLan(std::string_view host, std::string_view mac);
  int Interrupt() {
    SocketEngine::Interrupt();
    return 0;
  }

  bool Idle() const { return !IsActive() || GetTimeout() <= 0; }
  int packet_size() const { return packet_size_; }
  int SetPacketSize(int size);
  int request_id() const { return static_cast<int>(request_id_); }
  const std::string& response_source() const { return response_source_; }
  int response_time() const { return static_cast<int>(response_time_); }
  int SetPingTimeout(int value);

  int FireDataIn(int type, int code, std::string_view data, bool checksum_valid,
                 std::string_view source) override;
  int FireReadyToSend() override { return 0; }

 private:
  // Milliseconds from the fine counter when there is one, else the tick count.
  uint32_t Now() const;
  bool IsBroadcast() const { return !use_ipv6() && remote_ipv4() == 0xFFFFFFFF; }
  // Deactivates with the failure's text kept.
  int EndPing(int code);

  uint32_t packet_size_ = 64;
  // The send time is kept apart from the answer's round trip, so that a second answer
  // (broadcast, duplicate) is timed from the send too.
  uint32_t send_time_ = 0;
  uint32_t response_time_ = 0;
  int reply_status_ = -1;
  uint32_t request_id_ = 0;
  std::string response_source_;
  uint64_t ticks_per_ms_ = 0;
};

}  // namespace zentrik
