/*
 * Opens a loopback UDP socket or a raw ICMP socket and exchanges single datagrams over it. A
 * constructor that fails leaves handle_ at kNone, which valid() reports, and the destructor closes
 * the handle otherwise. Receive waits in Readable first, so its blocking read is bounded by the
 * time limit.
 */
#include "support/test_datagram.h"

#include "support/raw_socket.h"

namespace zentrik::test {
using namespace raw;  // NOLINT(google-build-using-namespace)
namespace {

bool Readable(intptr_t handle, int timeout_ms) {
#ifdef _WIN32
  fd_set set;
  FD_ZERO(&set);
  FD_SET(Raw(handle), &set);
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
  timeval tv{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  return select(0, &set, nullptr, nullptr, &tv) > 0;
#else
  pollfd p{Raw(handle), POLLIN, 0};
  return poll(&p, 1, timeout_ms) > 0;
#endif
}

}  // namespace

TestDatagram::TestDatagram() {
  EnsureStarted();
  handle_ = static_cast<intptr_t>(socket(AF_INET, SOCK_DGRAM, 0));
  // Port 0 lets the system choose; port() asks for the result afterwards.
  sockaddr_in a = Loopback(0);
  if (handle_ != kNone && bind(Raw(handle_), reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
    CloseRaw(handle_);
    handle_ = kNone;
  }
}

TestDatagram::TestDatagram(RawIcmp) {
  EnsureStarted();
  handle_ = static_cast<intptr_t>(socket(AF_INET, SOCK_RAW, IPPROTO_ICMP));
}

TestDatagram::~TestDatagram() {
  if (handle_ != kNone) CloseRaw(handle_);
}

uint16_t TestDatagram::port() const {
  sockaddr_in a{};
  SockLen len = sizeof(a);
  if (getsockname(Raw(handle_), reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

bool TestDatagram::SendTo(uint16_t port, std::string_view bytes) const {
  sockaddr_in a = Loopback(port);
  // Succeeds when the whole datagram was taken, since a datagram is not continued by a second
  // call.
  return sendto(Raw(handle_), bytes.data(), static_cast<int>(bytes.size()), 0,
                reinterpret_cast<sockaddr*>(&a), sizeof(a)) == static_cast<long>(bytes.size());
}

bool TestDatagram::Receive(std::string* bytes, uint16_t* from_port, int timeout_ms) const {
  if (!Readable(handle_, timeout_ms)) return false;
  char buffer[2048];
  sockaddr_in from{};
  SockLen len = sizeof(from);
  const auto n =
      recvfrom(Raw(handle_), buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len);
  // A count of 0 is an empty datagram and counts as received; a negative count is an error.
  if (n < 0) return false;
  bytes->assign(buffer, static_cast<size_t>(n));
  if (from_port) *from_port = ntohs(from.sin_port);
  return true;
}

}  // namespace zentrik::test
