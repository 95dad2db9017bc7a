// The time client: asks a time server for the time over TIME or SNTP, writes it as a date in
// GMT and in local time, and on request sets the machine's clock to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "netservices/netclock/time_reply.h"
#include "transport/udp_socket.h"

namespace zentrik::netclock {

enum NetClockCode : int {
  kTimeServerFixed = 114,
  kInvalidProtocol = 119,
};

/// The one event of the engine, by meaning.
enum NetClockEvent : int { kNetClockEventError = 1 };

class NetClockEngine : public UdpSocket {
 public:
  enum class Mode : uint8_t { kIdle = 0, kGetTime = 1, kSetClock = 2 };

  NetClockEngine();

  /// Datagram defaults, port 37 and the TIME protocol; 1, or 0 when the buffer cannot be had.
  int Init();

  int SetProtocol(int protocol);
  int protocol() const { return static_cast<int>(protocol_); }
  /// Stored, not resolved; refused while an exchange holds the socket.
  int SetTimeServer(std::string_view text);
  const std::string& time_server() const { return time_server_; }
  const std::string& server_time() const { return server_time_; }
  const std::string& local_time() const { return local_time_; }
  bool IsIdle() const { return mode_ == Mode::kIdle; }

  /// Asks TimeServer for the time; SetClientTime also sets the machine's clock to it.
  int GetTime();
  int SetClientTime();
  /// Mode 0 closes the socket; modes 1 and 2 run one exchange and wait for its reply.
  int Exchange(Mode mode);

  int DoEvents() { return DatagramEngine::DoEvents(); }
  int InterruptMethod() {
    Interrupt();
    return 0;
  }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int FireDataIn(std::string_view data, std::string_view source, int port) override;
  void FireError(int code, std::string_view text) override;
  int FireReadyToSend() override { return 0; }

 private:
  int Ask(Mode mode);
  int OpenAndSend();
  int WriteTimes(Mode mode);

  Mode mode_ = Mode::kIdle;
  std::string server_time_;
  std::string local_time_;
  uint32_t seconds_ = 0;
  unsigned fraction_ = 0;
  std::string refused_;  // why the last reply gave no time
  TimeProtocol protocol_ = TimeProtocol::kTime;
  bool return_fraction_ = false;
  std::string time_server_;

  friend struct NetClockSettings;
};

}  // namespace zentrik::netclock
