// Plays a hostile mail server to the whole SMTP engine: a loopback peer answers every line
// the engine sends with the next piece of the input (pieces end at LF; the byte 0xFF cuts the
// connection), and the engine connects, logs in, sends a message and replays a queue file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "mime/smtp/smtp_engine.h"

namespace {

class Peer {
 public:
  explicit Peer(std::string_view script) : script_(script) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 1);
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~Peer() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  int port() const { return port_; }

 private:
  void Run() {
    const int s = accept(listener_, nullptr, nullptr);
    if (s < 0) return;
    timeval tv{0, 200000};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    size_t pos = 0;
    char buffer[4096];
    bool first = true;
    while (pos < script_.size()) {
      if (!first && recv(s, buffer, sizeof buffer, 0) <= 0) break;
      first = false;
      size_t end = script_.find('\n', pos);
      end = end == std::string_view::npos ? script_.size() : end + 1;
      const std::string_view piece = script_.substr(pos, end - pos);
      pos = end;
      if (piece.find('\xff') != std::string_view::npos) break;
      send(s, piece.data(), piece.size(), MSG_NOSIGNAL);
    }
    close(s);
  }

  std::string_view script_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const uint8_t mode = data[0];
  const std::string_view script(reinterpret_cast<const char*>(data + 1), size - 1);
  Peer peer(script);
  zentrik::smtp::SmtpEngine engine;
  engine.SetTimeout(2);
  engine.SetRemoteHost("127.0.0.1");
  engine.SetRemotePort(peer.port());
  engine.hello() = "fuzz";
  engine.auth_mechanism = mode & 3;
  engine.use_ehlo = mode & 4;
  if (mode & 8) {
    engine.user() = "user";
    engine.password() = "password";
  }
  engine.from() = "a@b.c";
  engine.recipients().SetAddressesOfType("d@e.f, g@h.i", mode & 16 ? 2 : 0);
  engine.SetMessageText("line\r\n.dot\r\n");
  const int code = engine.DoAction(static_cast<int>(zentrik::smtp::Action::kSend));
  // A send the server never accepted must not succeed.
  if (code == 0 && script.find("\n2") == std::string_view::npos) __builtin_trap();
  engine.TcpConnection::SetConnected(false);
  return 0;
}
