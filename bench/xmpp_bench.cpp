// XMPP through its public header against a server on loopback: a roster of 10,000 items
// against one of 1,000 (the time ratio must stay at most 15), and 100,000 received messages
// against 10,000 (the resident size must not grow with the count).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "support/test_socket.h"
#include "zentrik/xmpp.h"

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;

constexpr double kLimit = 15.0;
constexpr int kRuns = 3;
constexpr long kGrowthLimitKiB = 8 * 1024;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

// Reads until `text` has arrived; false when the client hangs up first.
bool ReadUntil(TestSocket& c, std::string& got, const std::string& text) {
  char buf[4096];
  while (got.find(text) == std::string::npos) {
    const long n = c.Receive(buf, sizeof buf);
    if (n <= 0) return false;
    got.append(buf, static_cast<size_t>(n));
  }
  got.erase(0, got.find(text) + text.size());
  return true;
}

// An old server (no stream features) with the legacy login, a roster of `items`, then
// `messages` chat messages.
std::thread Serve(TestSocket& listener, int items, int messages) {
  return std::thread([&listener, items, messages] {
    TestSocket c = listener.Accept();
    std::string got;
    if (!ReadUntil(c, got, "version='1.0'>")) return;
    c.SendAll(
        "<stream:stream xmlns='jabber:client' "
        "xmlns:stream='http://etherx.jabber.org/streams' id='b'>");
    if (!ReadUntil(c, got, "</iq>")) return;
    c.SendAll(
        "<iq type='result' id='00000001'><query xmlns='jabber:iq:auth'><username/>"
        "<password/></query></iq>");
    if (!ReadUntil(c, got, "</iq>")) return;
    c.SendAll("<iq type='result' id='00000002'/>");
    if (!ReadUntil(c, got, "</iq>")) return;
    std::string roster = "<iq type='result' id='00000003'><query xmlns='jabber:iq:roster'>";
    for (int i = 0; i < items; ++i) {
      roster += "<item jid='user" + std::to_string(i) +
                "@example.net' name='User' subscription='both'><group>Friends</group></item>";
    }
    c.SendAll(roster + "</query></iq>");
    std::string batch;
    for (int i = 0; i < messages; ++i) {
      batch += "<message from='bob@example.net/pc' type='chat'><body>message " + std::to_string(i) +
               "</body></message>";
      if (batch.size() > 65536 || i + 1 == messages) {
        c.SendAll(batch);
        batch.clear();
      }
    }
    ReadUntil(c, got, "</stream:stream>");
  });
}

struct Counter {
  int messages = 0;
};

int ZK_CALL OnEvent(void* context, int id, int, int64_t*, int*) {
  if (id == ZK_XMPP_EVENT_MESSAGE_RECEIVED) ++static_cast<Counter*>(context)->messages;
  return 0;
}

// Logs in against a server with that roster and those messages; returns the login's seconds,
// or a negative value on failure. `resident` receives the resident size once all messages are in.
double Run(int items, int messages, long* resident) {
  TestSocket listener = TestSocket::Listen();
  std::thread server = Serve(listener, items, messages);
  Counter counter;
  zk_object* xmpp = XMPP_Create(&OnEvent, &counter);
  XMPP_Set(xmpp, ZK_XMPP_PROP_IM_SERVER, 0, reinterpret_cast<intptr_t>("127.0.0.1"), 0);
  XMPP_Set(xmpp, ZK_XMPP_PROP_SERVER_DOMAIN, 0, reinterpret_cast<intptr_t>("example.net"), 0);
  XMPP_Set(xmpp, ZK_XMPP_PROP_IM_PORT, 0, listener.port(), 0);
  int64_t args[2] = {reinterpret_cast<intptr_t>("alice"), reinterpret_cast<intptr_t>("secret")};
  const auto start = Clock::now();
  const int code = XMPP_Do(xmpp, ZK_XMPP_METHOD_CONNECT, 2, args, nullptr);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const int buddies = static_cast<int>(XMPP_Get(xmpp, ZK_XMPP_PROP_BUDDY_COUNT, 0, nullptr));
  for (int spins = 0; counter.messages < messages && spins < 10000000; ++spins)
    XMPP_Do(xmpp, ZK_XMPP_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  if (resident) *resident = ResidentKiB();
  XMPP_Do(xmpp, ZK_XMPP_METHOD_DISCONNECT, 0, nullptr, nullptr);
  XMPP_Destroy(xmpp);
  server.join();
  if (code != 0 || buddies != items || counter.messages != messages) {
    std::printf("failed: code %d, %d of %d buddies, %d of %d messages\n", code, buddies, items,
                counter.messages, messages);
    return -1;
  }
  return seconds;
}

double Best(int items) {
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    const double s = Run(items, 0, nullptr);
    if (s < 0) return s;
    best = std::min(best, s);
  }
  return best;
}

}  // namespace

int main() {
  XMPP_StaticInit(nullptr);
  int status = 0;
  const double small = Best(1000);
  const double large = Best(10000);
  if (small <= 0 || large <= 0) return 1;
  const double ratio = large / small;
  std::printf("roster of 10,000 against 1,000: %.1f times the time (limit %.0f)\n", ratio, kLimit);
  if (ratio > kLimit) status = 1;
  long before = 0, after = 0;
  if (Run(0, 10000, &before) < 0 || Run(0, 100000, &after) < 0) return 1;
  std::printf("resident after 10,000 messages %ld KiB, after 100,000 %ld KiB (growth limit %ld)\n",
              before, after, kGrowthLimitKiB);
  if (after - before > kGrowthLimitKiB) status = 1;
  XMPP_StaticDestroy();
  return status;
}
