/*
 * Wraps a blocking TCP socket that owns its handle, for both the listening and the connecting side
 * of a test. The factory functions return an object whose valid() is false when a system call
 * fails, so callers check that instead of an error code. Sending and receiving block, bounded by
 * the time limits set on the socket, while Accept takes its own limit.
 */
#include "support/test_socket.h"

#include "support/raw_socket.h"

#include <cstring>

namespace zentrik::test {
using namespace raw;  // NOLINT(google-build-using-namespace)

TestSocket& TestSocket::operator=(TestSocket&& other) noexcept {
  // Without this check, assigning a socket to itself would close its handle. Otherwise the old
  // handle is closed and the other object gives up its own, so one owner remains.
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = kNone;
  }
  return *this;
}

TestSocket TestSocket::Bound() { return Bound(0); }

TestSocket TestSocket::Bound(uint16_t port) {
  EnsureStarted();
  const auto s = static_cast<intptr_t>(socket(AF_INET, SOCK_STREAM, 0));
  // Owns the handle from here on; s is just a copy for the system calls.
  TestSocket out(s);
  sockaddr_in a = Loopback(port);
  if (bind(Raw(s), reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) out.Close();
  return out;
}

TestSocket TestSocket::Listen(int backlog) {
  TestSocket out = Bound();
  if (out.valid() && listen(Raw(out.handle_), backlog) != 0) out.Close();
  return out;
}

TestSocket TestSocket::ListenIPv6(int backlog) {
  EnsureStarted();
  const auto s = static_cast<intptr_t>(socket(AF_INET6, SOCK_STREAM, 0));
  TestSocket out(s);
  // The port stays zero, so the system chooses one and port() reports it.
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  if (bind(Raw(s), reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(Raw(s), backlog) != 0)
    out.Close();
  return out;
}

TestSocket TestSocket::Connect(uint16_t port) { return ConnectFrom(nullptr, port); }

TestSocket TestSocket::ConnectFrom(const char* local_ipv4, uint16_t port) {
  EnsureStarted();
  const auto s = static_cast<intptr_t>(socket(AF_INET, SOCK_STREAM, 0));
  TestSocket out(s);
  if (local_ipv4 != nullptr) {
    // Port 0 fixes the source address but leaves the source port to the system. The bind must come
    // before connect, which would otherwise pick the address itself.
    sockaddr_in local = Loopback(0);
    inet_pton(AF_INET, local_ipv4, &local.sin_addr);
    if (bind(Raw(s), reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
      out.Close();
      return out;
    }
  }
  sockaddr_in a = Loopback(port);
  if (connect(Raw(s), reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) out.Close();
  return out;
}

TestSocket TestSocket::Accept(int timeout_ms) const {
  // accept on a blocking socket could wait without end, so the wait with a limit comes first;
  // running out of time gives an invalid socket.
  if (!Readable(timeout_ms)) return TestSocket();
  const auto s = static_cast<intptr_t>(accept(Raw(handle_), nullptr, nullptr));
#ifdef _WIN32
  if (Raw(s) == INVALID_SOCKET) return TestSocket();
#else
  if (s < 0) return TestSocket();
#endif
  return TestSocket(s);
}

uint16_t TestSocket::port() const {
  // The port stands at the same place in the addresses of both families.
  sockaddr_in6 a{};
  SockLen len = sizeof(a);
  getsockname(Raw(handle_), reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin6_port);
}

bool TestSocket::SendAll(std::string_view bytes) const {
  while (!bytes.empty()) {
#ifdef _WIN32
    const int n = send(Raw(handle_), bytes.data(), static_cast<int>(bytes.size()), 0);
#else
    // Without MSG_NOSIGNAL, writing to a connection the other side has closed would raise SIGPIPE
    // and by default end the test process.
    const long n = send(Raw(handle_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
#endif
    if (n <= 0) return false;
    // send may take part of the data: if it takes 4 of 10 bytes, the loop goes on with the other
    // 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

long TestSocket::Receive(char* buffer, size_t size) const {
#ifdef _WIN32
  return recv(Raw(handle_), buffer, static_cast<int>(size), 0);
#else
  return static_cast<long>(recv(Raw(handle_), buffer, size, 0));
#endif
}

// One read can bring more than a line, so the rest stays in pending and the caller passes the same
// string next time. With "ab\r\ncd" pending, line becomes "ab" and pending "cd". On false, line is
// untouched and pending keeps the partial text.
bool TestSocket::ReadLine(std::string& pending, std::string* line) const {
  size_t eol;
  char buffer[4096];
  while ((eol = pending.find("\r\n")) == std::string::npos) {
    const long n = Receive(buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
  }
  line->assign(pending, 0, eol);
  pending.erase(0, eol + 2);
  return true;
}

namespace {
// Winsock takes these limits as a DWORD of milliseconds, BSD sockets as a timeval, where 1500
// becomes 1 second and 500000 microseconds. A value of 0 means no limit on either.
void SetTimeoutOption(intptr_t handle, int option, int ms) {
#ifdef _WIN32
  DWORD v = static_cast<DWORD>(ms);
#else
  timeval v{ms / 1000, (ms % 1000) * 1000};
#endif
  setsockopt(Raw(handle), SOL_SOCKET, option, reinterpret_cast<const char*>(&v), sizeof(v));
}
}  // namespace

void TestSocket::SetReceiveTimeout(int ms) const { SetTimeoutOption(handle_, SO_RCVTIMEO, ms); }

void TestSocket::SetSendTimeout(int ms) const { SetTimeoutOption(handle_, SO_SNDTIMEO, ms); }

// Turns off Nagle's algorithm, which could hold back a small write until earlier data is
// acknowledged.
void TestSocket::SetNoDelay() const {
  int on = 1;
  setsockopt(Raw(handle_), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
             sizeof(on));
}

// Ends the sending direction alone: the peer reads end of stream, while this side can still
// receive.
void TestSocket::ShutdownSend() const {
#ifdef _WIN32
  shutdown(Raw(handle_), SD_SEND);
#else
  shutdown(Raw(handle_), SHUT_WR);
#endif
}

bool TestSocket::Readable(int ms) const {
#ifdef _WIN32
  fd_set set;
  FD_ZERO(&set);
  FD_SET(Raw(handle_), &set);
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  return select(0, &set, nullptr, nullptr, &tv) == 1;
#else
  pollfd p{Raw(handle_), POLLIN, 0};
  return poll(&p, 1, ms) == 1;
#endif
}

void TestSocket::Abort() {
  if (!valid()) return;
  linger l{};
  // Lingering for zero seconds makes the close discard unsent data and reset the connection
  // instead of ending it in order. It must be set before Close.
  l.l_onoff = 1;
  l.l_linger = 0;
  setsockopt(Raw(handle_), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof(l));
  Close();
}

void TestSocket::Close() {
  // Makes a repeated Close harmless, so the error paths above and a later owner can both call it.
  if (handle_ == kNone) return;
  CloseRaw(handle_);
  handle_ = kNone;
}

}  // namespace zentrik::test
