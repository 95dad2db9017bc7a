// RUDadere holding many clients: every client sends lines and the server echoes each one
// back. Checks that every byte comes back, and prints the cost of a message with 1,000
// clients against its cost with 10, measured in the same run (target: at most 2), and the
// processor time that DoEvents uses while 1,000 silent clients are held, as a share of the
// time waited (target: next to none).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "processor_time.h"
#include "support/test_socket.h"
#include "zentrik/rudadere.h"

namespace {

using Clock = std::chrono::steady_clock;
using zentrik::test::TestSocket;

int64_t Addr(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

struct Server {
  zk_object* object = nullptr;
  long echoed = 0;
  bool failed = false;
};

int ZK_CALL OnEvent(void* context, int id, int, int64_t* values, int* lengths) {
  auto* server = static_cast<Server*>(context);
  if (id != ZK_RUDADERE_EVENT_DATA_IN) return 0;
  // Echo the line as it came: its bytes and the CR LF that SendLine adds.
  const std::string line(reinterpret_cast<const char*>(static_cast<intptr_t>(values[1])),
                         static_cast<size_t>(lengths[1]));
  int64_t args[2] = {values[0], Addr(line.c_str())};
  if (RUDadere_Do(server->object, ZK_RUDADERE_METHOD_SEND_LINE, 2, args, nullptr) != 0)
    server->failed = true;
  ++server->echoed;
  return 0;
}

struct Result {
  double seconds = 0;
  long messages = 0;
  bool intact = true;
};

// Runs `rounds` rounds in which each of `clients` clients sends one line and reads its echo.
Result Run(int port, int clients, int rounds) {
  Result result;
  std::vector<TestSocket> sockets;
  sockets.reserve(static_cast<size_t>(clients));
  for (int i = 0; i < clients; ++i) {
    sockets.push_back(TestSocket::Connect(static_cast<uint16_t>(port)));
    if (!sockets.back().valid()) {
      result.intact = false;
      return result;
    }
    sockets.back().SetReceiveTimeout(20000);
  }
  const auto start = Clock::now();
  for (int r = 0; r < rounds && result.intact; ++r) {
    for (int i = 0; i < clients; ++i)
      sockets[static_cast<size_t>(i)].SendAll("client " + std::to_string(i) + " round " +
                                              std::to_string(r) + "\n");
    for (int i = 0; i < clients && result.intact; ++i) {
      const std::string want =
          "client " + std::to_string(i) + " round " + std::to_string(r) + "\r\n";
      std::string got;
      char buffer[256];
      while (got.size() < want.size()) {
        const long n = sockets[static_cast<size_t>(i)].Receive(buffer, want.size() - got.size());
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
      }
      if (got != want) result.intact = false;
      ++result.messages;
    }
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

Result Measure(Server& server, int port, int clients, int rounds) {
  std::atomic<bool> done{false};
  Result result;
  std::thread peer([&] {
    result = Run(port, clients, rounds);
    done = true;
  });
  while (!done) RUDadere_Do(server.object, ZK_RUDADERE_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  peer.join();
  // Let the server see every close before the next measurement.
  for (int i = 0;
       i < 100000 && RUDadere_Get(server.object, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr) > 0;
       ++i)
    RUDadere_Do(server.object, ZK_RUDADERE_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  return result;
}

int64_t ConnectionCount(const Server& server) {
  return RUDadere_Get(server.object, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr);
}

// Holds `clients` silent clients and pumps DoEvents for `seconds`: the processor time the
// whole process used meanwhile, as a share of the time waited; -1 when the clients were not
// all held.
double IdleShare(Server& server, int port, int clients, double seconds) {
  std::atomic<bool> connected{false}, release{false};
  std::thread peer([&] {
    std::vector<TestSocket> sockets;
    for (int i = 0; i < clients; ++i)
      sockets.push_back(TestSocket::Connect(static_cast<uint16_t>(port)));
    connected = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  });
  for (int i = 0; i < 100000 && !(connected && ConnectionCount(server) == clients); ++i)
    RUDadere_Do(server.object, ZK_RUDADERE_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  const bool held = ConnectionCount(server) == clients;
  const double before = zentrik::bench::ProcessorSeconds();
  const auto start = Clock::now();
  double waited = 0;
  while ((waited = std::chrono::duration<double>(Clock::now() - start).count()) < seconds)
    RUDadere_Do(server.object, ZK_RUDADERE_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  const double used = zentrik::bench::ProcessorSeconds() - before;
  release = true;
  peer.join();
  for (int i = 0; i < 100000 && ConnectionCount(server) > 0; ++i)
    RUDadere_Do(server.object, ZK_RUDADERE_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  return held ? used / waited : -1;
}

}  // namespace

int main() {
  Server server;
  server.object = RUDadere_Create(&OnEvent, &server);
  RUDadere_Set(server.object, ZK_RUDADERE_PROP_DEFAULT_EOL, 0, Addr("\n"), 1);
  RUDadere_Set(server.object, ZK_RUDADERE_PROP_LOCAL_HOST, 0, Addr("127.0.0.1"), 0);
  int64_t config[2] = {Addr("MaxConnections=1100"), 0};
  RUDadere_Do(server.object, ZK_RUDADERE_METHOD_CONFIG, 2, config, nullptr);
  if (RUDadere_Set(server.object, ZK_RUDADERE_PROP_LISTENING, 0, 1, 0) != 0) {
    std::printf("cannot listen: %s\n", RUDadere_GetLastError(server.object));
    return 1;
  }
  const int port =
      static_cast<int>(RUDadere_Get(server.object, ZK_RUDADERE_PROP_LOCAL_PORT, 0, nullptr));

  constexpr long kMessages = 20000;
  const Result few = Measure(server, port, 10, kMessages / 10);
  const Result many = Measure(server, port, 1000, kMessages / 1000);
  const double idle = IdleShare(server, port, 1000, 3.0);
  RUDadere_Destroy(server.object);

  const bool intact =
      few.intact && many.intact && !server.failed && server.echoed == few.messages + many.messages;
  const double per_few = few.seconds / static_cast<double>(few.messages);
  const double per_many = many.seconds / static_cast<double>(many.messages);
  std::printf("10 clients:    %ld messages, %.1f us a message\n", few.messages, per_few * 1e6);
  std::printf("1000 clients:  %ld messages, %.1f us a message\n", many.messages, per_many * 1e6);
  std::printf("every byte echoed: %s\n", intact ? "yes" : "NO");
  std::printf("cost ratio 1000/10 clients: %.2f (target at most 2)\n", per_many / per_few);
  if (idle < 0) {
    std::printf("idle wait: FAILED: the 1000 clients were not all held\n");
  } else {
    std::printf(
        "idle wait, 1000 clients held: processor time %.4f of the time waited (a busy "
        "loop: %.2f)\n",
        idle, zentrik::bench::BusyShare(1.0));
  }
  return intact && idle >= 0 ? 0 : 1;
}
