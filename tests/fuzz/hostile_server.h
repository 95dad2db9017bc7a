#pragma once
// A server that answers one connection with the fuzzer's bytes, whatever the client says,
// and then closes: the engine under test must end each action without a crash, a hang or a
// success it did not earn. The listener closes after the first connection, so a reconnect
// fails at once. A server may take turns first: each waits until the client's bytes end with
// its marker, then sends its bytes (the dialogue that leads to the state being fuzzed).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "framework/library.h"

namespace zentrik::fuzz {

struct Turn {
  std::string until;  // the end of what the client sends first
  std::string send;
};

class HostileServer {
 public:
  explicit HostileServer(std::string reply, std::vector<Turn> turns = {})
      : reply_(std::move(reply)), turns_(std::move(turns)) {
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
    bool in_step = true;
    for (const Turn& turn : turns_) {
      in_step = in_step && ReadUntil(connection, turn.until) && SendAll(connection, turn.send);
    }
    if (in_step) SendAll(connection, reply_);
    ::shutdown(connection, SHUT_WR);
    char buffer[4096];
    while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(connection);
  }

  static bool SendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  static bool ReadUntil(int connection, const std::string& marker) {
    std::string got;
    char c = 0;
    while (got.size() < marker.size() ||
           got.compare(got.size() - marker.size(), marker.size(), marker) != 0) {
      if (::recv(connection, &c, 1, 0) != 1) return false;
      got.push_back(c);
    }
    return true;
  }

  std::string reply_;
  std::vector<Turn> turns_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace zentrik::fuzz
