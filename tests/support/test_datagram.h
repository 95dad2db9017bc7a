#pragma once
// A plain blocking UDP socket on 127.0.0.1 for datagram test peers, over Winsock or BSD
// sockets; or a raw ICMP socket, for the peers of the ICMP components.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::test {

class TestDatagram {
 public:
  // Binds 127.0.0.1 at a port the system chooses.
  TestDatagram();
  // A raw IPv4 ICMP socket: it receives every ICMP message of the machine, each behind its IP
  // header, and sends whole ICMP messages to 127.0.0.1 (the port is not used). Not valid
  // where the run has no right to open one.
  struct RawIcmp {};
  explicit TestDatagram(RawIcmp);
  ~TestDatagram();
  TestDatagram(const TestDatagram&) = delete;
  TestDatagram& operator=(const TestDatagram&) = delete;

  bool valid() const { return handle_ != kNone; }
  uint16_t port() const;
  bool SendTo(uint16_t port, std::string_view bytes) const;
  // The next datagram and its source port; false after the time limit.
  bool Receive(std::string* bytes, uint16_t* from_port, int timeout_ms = 10000) const;

 private:
  static constexpr intptr_t kNone = -1;
  intptr_t handle_ = kNone;
};

}  // namespace zentrik::test
