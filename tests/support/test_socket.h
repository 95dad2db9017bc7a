#pragma once
// A plain blocking TCP socket for test peers and benchmarks, over Winsock or BSD sockets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::test {

class TestSocket {
 public:
  TestSocket() = default;
  ~TestSocket() { Close(); }
  TestSocket(TestSocket&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
  TestSocket& operator=(TestSocket&& other) noexcept;
  TestSocket(const TestSocket&) = delete;
  TestSocket& operator=(const TestSocket&) = delete;

  // Listens on 127.0.0.1 at a port the system chooses.
  static TestSocket Listen(int backlog = 16);
  // Listens on the IPv6 loopback ::1 at a port the system chooses.
  static TestSocket ListenIPv6(int backlog = 16);
  // Bound to 127.0.0.1 at a port the system chooses, without listening: a connection to it
  // is refused, and while it is held no other socket can take that port.
  static TestSocket Bound();
  // Bound to 127.0.0.1 at this port; invalid when the port is taken.
  static TestSocket Bound(uint16_t port);
  static TestSocket Connect(uint16_t port);
  // Connects to 127.0.0.1 from another loopback address (127.0.0.2, say): a third host.
  static TestSocket ConnectFrom(const char* local_ipv4, uint16_t port);
  // The next connection; an invalid socket after the time limit or on failure.
  TestSocket Accept(int timeout_ms = 10000) const;

  bool valid() const { return handle_ != kNone; }
  uint16_t port() const;
  // Writes everything; false on failure.
  bool SendAll(std::string_view bytes) const;
  // One read: the count, 0 at the end of the stream, -1 on failure or after the time limit.
  long Receive(char* buffer, size_t size) const;
  // The next line ending in CR LF, without it; `pending` keeps what was read past it. False
  // when the stream ends or fails first.
  bool ReadLine(std::string& pending, std::string* line) const;
  void SetReceiveTimeout(int ms) const;
  // A write that finds no room for this long fails instead of waiting on.
  void SetSendTimeout(int ms) const;
  void SetNoDelay() const;
  void ShutdownSend() const;
  // True when a read would not block (data, the end of the stream or an error) within `ms`.
  bool Readable(int ms) const;
  // Closes with a reset instead of an orderly close.
  void Abort();
  void Close();

 private:
  static constexpr intptr_t kNone = -1;
  explicit TestSocket(intptr_t handle) : handle_(handle) {}
  intptr_t handle_ = kNone;
};

}  // namespace zentrik::test
