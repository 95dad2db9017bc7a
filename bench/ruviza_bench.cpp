// RUViza against a bare blocking socket on loopback: bulk receiving with MaxLineLength 65536,
// and small request-reply round trips. Prints each ratio (RUViza's rate / the bare socket's);
// fails when a transfer comes back wrong. Also prints the processor time of a blocking wait
// on a silent peer as a share of the time waited.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "processor_time.h"
#include "support/test_socket.h"
#include "zentrik/ruviza.h"

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;

constexpr size_t kBulkBytes = size_t{64} << 20;
constexpr size_t kChunk = 65536;
constexpr int kRoundTrips = 3000;
constexpr size_t kSampleStride = 4096;  // bytes between the checked bytes of received data
// The machine may be shared: each side is measured in turns, and its best run counts.
constexpr int kRuns = 3;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A server thread for one connection: sends the bulk data, or answers each "ping" line.
std::thread Serve(TestSocket& listener, bool bulk) {
  return std::thread([&listener, bulk] {
    TestSocket c = listener.Accept();
    c.SetNoDelay();
    if (bulk) {
      std::string chunk(kChunk, 'b');
      for (size_t sent = 0; sent < kBulkBytes; sent += kChunk) c.SendAll(chunk);
      c.Close();
      return;
    }
    char buf[256];
    std::string pending;
    for (int answered = 0; answered < kRoundTrips;) {
      const long n = c.Receive(buf, sizeof buf);
      if (n <= 0) return;
      pending.append(buf, static_cast<size_t>(n));
      for (size_t at; (at = pending.find("ping\r\n")) != std::string::npos; ++answered) {
        pending.erase(0, at + 6);
        c.SendAll("pong\r\n");
      }
    }
  });
}

double BareBulk() {
  TestSocket listener = TestSocket::Listen();
  std::thread server = Serve(listener, true);
  TestSocket c = TestSocket::Connect(listener.port());
  std::string buf(kChunk, '\0');
  size_t got = 0;
  const auto start = Clock::now();
  bool all_b = true;
  for (long n; (n = c.Receive(buf.data(), buf.size())) > 0;) {
    for (long i = 0; i < n && all_b; i += kSampleStride) all_b = buf[static_cast<size_t>(i)] == 'b';
    got += static_cast<size_t>(n);
  }
  const double s = Seconds(start);
  server.join();
  return got == kBulkBytes && all_b ? kBulkBytes / s : -1;
}

double BareRoundTrips() {
  TestSocket listener = TestSocket::Listen();
  std::thread server = Serve(listener, false);
  TestSocket c = TestSocket::Connect(listener.port());
  c.SetNoDelay();
  char buf[64];
  const auto start = Clock::now();
  for (int i = 0; i < kRoundTrips; ++i) {
    c.SendAll("ping\r\n");
    size_t have = 0;
    while (have < 6) {
      const long n = c.Receive(buf + have, sizeof buf - have);
      if (n <= 0) return -1;
      have += static_cast<size_t>(n);
    }
    if (std::memcmp(buf, "pong\r\n", 6) != 0) return -1;
  }
  const double s = Seconds(start);
  server.join();
  return kRoundTrips / s;
}

struct Counter {
  size_t bytes = 0;
  bool all_b = true;
  bool closed = false;
};

int ZK_CALL CountData(void* context, int id, int, int64_t* values, int* lengths) {
  auto* c = static_cast<Counter*>(context);
  if (id == ZK_RUVIZA_EVENT_DATA_IN) {
    const char* p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[0]));
    const size_t n = static_cast<size_t>(lengths[0]);
    // Sampled, as the bare loop samples: the check must not outweigh the receiving.
    for (size_t i = 0; i < n && c->all_b; i += kSampleStride) c->all_b = p[i] == 'b';
    c->bytes += n;
  }
  if (id == ZK_RUVIZA_EVENT_DISCONNECTED) c->closed = true;
  return 0;
}

int Call(zk_object* o, int id, const char* text = nullptr, int number = 0, int count = 0) {
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(text)), number};
  int lengths[3] = {0, 0, 0};
  return RUViza_Do(o, id, count, values, lengths);
}

double RuvizaBulk() {
  TestSocket listener = TestSocket::Listen();
  std::thread server = Serve(listener, true);
  Counter counter;
  zk_object* o = RUViza_Create(CountData, &counter);
  Call(o, ZK_RUVIZA_METHOD_CONFIG, "MaxLineLength=65536", 0, 1);
  const auto start = Clock::now();
  Call(o, ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", listener.port(), 2);
  while (!counter.closed) Call(o, ZK_RUVIZA_METHOD_DO_EVENTS);
  const double s = Seconds(start);
  RUViza_Destroy(o);
  server.join();
  return counter.bytes == kBulkBytes && counter.all_b ? kBulkBytes / s : -1;
}

double RuvizaRoundTrips() {
  TestSocket listener = TestSocket::Listen();
  std::thread server = Serve(listener, false);
  zk_object* o = RUViza_Create(nullptr, nullptr);
  RUViza_Set(o, ZK_RUVIZA_PROP_TIMEOUT, 0, 10, 0);
  Call(o, ZK_RUVIZA_METHOD_CONFIG, "TcpNoDelay=true", 0, 1);
  if (Call(o, ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", listener.port(), 2) != 0) return -1;
  const auto start = Clock::now();
  bool right = true;
  for (int i = 0; i < kRoundTrips && right; ++i) {
    Call(o, ZK_RUVIZA_METHOD_SEND_LINE, "ping", 0, 1);
    int64_t values[1] = {0};
    int lengths[2] = {0, 0};
    right =
        RUViza_Do(o, ZK_RUVIZA_METHOD_GET_LINE, 1, values, lengths) == 0 &&
        std::strcmp(reinterpret_cast<const char*>(static_cast<intptr_t>(values[0])), "pong") == 0;
  }
  const double s = Seconds(start);
  RUViza_Destroy(o);
  server.join();
  return right ? kRoundTrips / s : -1;
}

// A GetLine with a Timeout of 2 seconds on a peer that sends nothing: the processor time of
// the whole process during the wait, as a share of the time waited; -1 when it did not end by
// its time-out.
double IdleWaitShare() {
  TestSocket listener = TestSocket::Listen();
  std::thread server([&listener] {
    TestSocket c = listener.Accept();
    c.SetReceiveTimeout(20000);
    char buf[16];
    c.Receive(buf, sizeof buf);  // until the client closes
  });
  zk_object* o = RUViza_Create(nullptr, nullptr);
  RUViza_Set(o, ZK_RUVIZA_PROP_TIMEOUT, 0, 2, 0);
  double share = -1;
  if (Call(o, ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", listener.port(), 2) == 0) {
    int64_t values[1] = {0};
    int lengths[2] = {0, 0};
    const double before = zentrik::bench::ProcessorSeconds();
    const auto start = Clock::now();
    const int code = RUViza_Do(o, ZK_RUVIZA_METHOD_GET_LINE, 1, values, lengths);
    const double waited = Seconds(start);
    const double used = zentrik::bench::ProcessorSeconds() - before;
    if (code == 301 && waited > 1.5) share = used / waited;
  }
  RUViza_Destroy(o);
  server.join();
  return share;
}

bool Report(const char* what, double reference, double measured, const char* unit, double scale) {
  if (reference <= 0 || measured <= 0) {
    std::printf("%-28s FAILED: the data came back wrong\n", what);
    return false;
  }
  std::printf("%-28s ratio %.2f  (bare socket %.1f %s, RUViza %.1f %s)\n", what,
              measured / reference, reference / scale, unit, measured / scale, unit);
  return true;
}

// The best rate of each side over alternating runs; -1 when any run came back wrong.
void Measure(double (*reference)(), double (*measured)(), double* best_ref, double* best) {
  *best_ref = *best = 0;
  for (int i = 0; i < kRuns; ++i) {
    const double r = reference(), m = measured();
    if (r < 0 || m < 0) {
      *best_ref = *best = -1;
      return;
    }
    if (r > *best_ref) *best_ref = r;
    if (m > *best) *best = m;
  }
}

}  // namespace

int main() {
  double ref, got;
  Measure(BareBulk, RuvizaBulk, &ref, &got);
  bool ok = Report("receive, MaxLineLength 65536", ref, got, "MB/s", 1e6);
  Measure(BareRoundTrips, RuvizaRoundTrips, &ref, &got);
  ok = Report("small round trips", ref, got, "per s", 1) && ok;
  const double idle = IdleWaitShare();
  if (idle < 0) {
    std::printf("%-28s FAILED: the wait did not end by its time-out\n", "idle wait");
    ok = false;
  } else {
    std::printf("%-28s processor time %.4f of the time waited (a busy loop: %.2f)\n",
                "idle wait (GetLine)", idle, zentrik::bench::BusyShare(1.0));
  }
  return ok ? 0 : 1;
}
