#pragma once
// A plain blocking TCP client for the component tests: the test's own peer, made with the
// system's sockets so that it shares nothing with the library under test. Reads give up
// after a few seconds instead of hanging a broken test.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <string>
#include <string_view>

namespace zentrik::testing_support {

class BlockingClient {
 public:
  BlockingClient() {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
#endif
  }
  ~BlockingClient() { Close(); }
  BlockingClient(const BlockingClient&) = delete;
  BlockingClient& operator=(const BlockingClient&) = delete;

  bool Connect(int port) {
    s_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (!valid()) return false;
#ifdef _WIN32
    DWORD ms = 5000;
    setsockopt(s_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof(ms));
#else
    timeval tv{5, 0};
    setsockopt(s_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
#endif
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<unsigned short>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(s_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
  }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const int n = ::send(s_, bytes.data(), static_cast<int>(bytes.size()), 0);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  // Exactly n bytes, or fewer when the peer closes or the time runs out.
  std::string Receive(size_t n) {
    std::string out;
    char buf[4096];
    while (out.size() < n) {
      const size_t want = std::min(sizeof(buf), n - out.size());
      const int got = ::recv(s_, buf, static_cast<int>(want), 0);
      if (got <= 0) break;
      out.append(buf, static_cast<size_t>(got));
    }
    return out;
  }

  // True when the peer has closed (a read returns the end of the stream or a reset).
  bool PeerClosed() {
    char c;
    return ::recv(s_, &c, 1, 0) <= 0;
  }

  int LocalPort() const {
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    getsockname(s_, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
  }

  void Close() {
    if (!valid()) return;
#ifdef _WIN32
    closesocket(s_);
#else
    ::close(s_);
#endif
    s_ = kInvalid;
  }

 private:
#ifdef _WIN32
  using Handle = SOCKET;
  static constexpr Handle kInvalid = INVALID_SOCKET;
#else
  using Handle = int;
  static constexpr Handle kInvalid = -1;
#endif
  bool valid() const { return s_ != kInvalid; }
  Handle s_ = kInvalid;
};

}  // namespace zentrik::testing_support
