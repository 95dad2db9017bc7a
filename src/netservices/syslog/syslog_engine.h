// The syslog sender and receiver: sends BSD syslog messages over UDP and, while its socket
// is open, reports every message that arrives, split into its parts.
#pragma once

#include <string>
#include <string_view>

#include "transport/udp_socket.h"

namespace zentrik::syslog {

enum SysLogCode : int { kNoValidTime = 451 };

/// The events of the engine, by meaning.
enum SysLogEvent : int { kSysLogEventError = 1, kSysLogEventPacketIn = 2 };

class SysLogEngine : public UdpSocket {
 public:
  SysLogEngine();

  /// Datagram defaults, the host name, ports 514 and the broadcast address; 1, or 0 when the
  /// buffer cannot be had.
  int Init();

  bool active() const { return IsActive(); }
  /// Composes one message stamped with the clock and sends it to RemoteHost:RemotePort.
  int SendPacket(int facility, int severity, std::string_view message);
  /// The local host's first IPv4 address, or its IPv6 address with UseIPv6.
  std::string GetLocalAddressText();

  int DoEvents() { return DatagramEngine::DoEvents(); }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int FireDataIn(std::string_view data, std::string_view source, int port) override;
  void FireError(int code, std::string_view text) override;
  int FireReadyToSend() override { return 0; }

 private:
  std::string host_name_;
  bool use_local_time_ = false;
  bool use_hostname_ = true;

  friend struct SysLogSettings;
};

}  // namespace zentrik::syslog
