#pragma once
// A server that answers one connection with the fuzzer's bytes, whatever the client says,
// and then closes: the engine under test must end each action without a crash, a hang or a
// success it did not earn. The listener closes after the first connection, so a reconnect
// fails at once.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>

#include "framework/library.h"

namespace zentrik::fuzz {

class HostileServer {
 public:
  explicit HostileServer(std::string reply) : reply_(std::move(reply)) {
    static const int started = StaticInit(StaticKind::kSockets, nullptr);
    (void)started;
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HostileServer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  uint16_t port() const { return port_; }

 private:
  void Serve() {
    const int connection = ::accept(listener_, nullptr, nullptr);
    ::shutdown(listener_, SHUT_RDWR);
    if (connection < 0) return;
    timeval limit{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    size_t sent = 0;
    while (sent < reply_.size()) {
      const ssize_t n =
          ::send(connection, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::shutdown(connection, SHUT_WR);
    char buffer[4096];
    while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(connection);
  }

  std::string reply_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace zentrik::fuzz
