// Plays a hostile server to the whole HTTP engine over loopback: the first byte chooses the
// request's settings, the rest is what the server answers on every connection the engine
// opens (a repeat for authentication opens another one).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "http/http_engine.h"

namespace {

constexpr int kConnections = 3;

// Answers up to kConnections connections in turn with the same bytes. The port is left at 0 for
// the system to choose and read back with getsockname; the thread starts last, once the listener
// is ready. The reply is only a view, so the fuzzer's data must outlive the server.
class Server {
 public:
  explicit Server(std::string_view reply) : reply_(reply) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, kConnections);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~Server() {
    // On Linux the shutdown wakes a blocked accept with an error, which ends Run and lets the join
    // return.
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  int port() const { return port_; }

 private:
  void Run() {
    for (int i = 0; i < kConnections; ++i) {
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      // After 200 ms without a byte the read gives up and the reply is sent anyway, so a silent
      // client cannot hold the thread.
      timeval limit{0, 200000};
      setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      std::string head;
      char c;
      while (head.find("\r\n\r\n") == std::string::npos && recv(connection, &c, 1, 0) == 1)
        head.push_back(c);
      // MSG_NOSIGNAL turns a send to a closed peer into an error instead of a SIGPIPE that would
      // end the process.
      send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      close(connection);
    }
  }

  std::string_view reply_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

class Engine : public zentrik::HttpEngine {
 public:
  Engine() { SetDefaults(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Each bit switches one setting, and bit 16 wins over bit 32 when the action is chosen. The
  // value 20, for example, is 16 + 4: a POST with the transfer limit at 10.
  const uint8_t options = data[0];
  // Declared before the engine and so destroyed after it, which keeps the server up for the
  // engine's whole life.
  Server server(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  Engine engine;
  zentrik::ConfigAnswer answer;
  // Set before the timeout, so that 500 is taken as milliseconds.
  engine.ConfigCommand("TimeoutInMilliseconds=true", answer);
  engine.SetTimeout(500);
  engine.allow_compression = options & 1;
  engine.keep_alive = options & 2;
  engine.max_transferred_data = (options & 4) ? 10 : 0;
  engine.SetAuthScheme((options & 8) ? 1 : 0);
  engine.SetUser("u");
  if (options & 16) engine.SetPostData("body");
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/p";
  engine.SetURL(url, false);
  engine.RunAction((options & 16)   ? zentrik::kActionPost
                   : (options & 32) ? zentrik::kActionHead
                                    : zentrik::kActionGet);
  return 0;
}
