// LDAP search answers of growing size through the public header: a search of 100,000 entries
// against one of 10,000, and an entry of 100,000 values against one of 10,000. Prints each
// time ratio; the work per entry and per value must stay constant, so a ratio above 15 fails.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench_timing.h"
#include "support/test_socket.h"
#include "zentrik/ldap.h"

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr double kLimit = 15.0;
constexpr int kRuns = 3;

std::string Tlv(int tag, const std::string& content) {
  std::string out(1, static_cast<char>(tag));
  const size_t n = content.size();
  if (n < 128) {
    out += static_cast<char>(n);
  } else {
    out += "\x84";
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
  }
  return out + content;
}
std::string Message(int id, const std::string& op) {
  return Tlv(0x30, Tlv(0x02, std::string(1, static_cast<char>(id))) + op);
}
std::string Done(int tag) { return Tlv(tag, std::string("\x0a\x01\x00\x04\x00\x04\x00", 7)); }

// The search answer: `entries` entries of one value, or one entry of `values` values.
std::string Answer(int entries, int values) {
  std::string out;
  std::string set;
  for (int v = 0; v < values; ++v) set += Tlv(0x04, "value" + std::to_string(v));
  const std::string attributes = Tlv(0x30, Tlv(0x30, Tlv(0x04, "cn") + Tlv(0x31, set)));
  for (int e = 0; e < entries; ++e) {
    out += Message(2, Tlv(0x64, Tlv(0x04, "cn=" + std::to_string(e) + ",o=x") + attributes));
  }
  return out + Message(2, Done(0x65));
}

// Reads one whole request message.
void ReadRequest(TestSocket& c) {
  std::string got;
  char buf[4096];
  while (got.size() < 2 || got.size() < 2 + static_cast<unsigned char>(got[1])) {
    const long n = c.Receive(buf, sizeof buf);
    if (n <= 0) return;
    got.append(buf, static_cast<size_t>(n));
  }
}

int ZK_CALL Count(void* context, int id, int, int64_t*, int*) {
  if (id == ZK_LDAP_EVENT_SEARCH_RESULT) ++*static_cast<int*>(context);
  return 0;
}

// Seconds for one search whose answer is `answer`; -1 when entries went missing.
double TimeSearch(const std::string& answer, int expected_entries) {
  TestSocket listener = TestSocket::Listen();
  std::thread server([&] {
    TestSocket c = listener.Accept();
    ReadRequest(c);
    c.SendAll(Message(1, Done(0x61)));
    ReadRequest(c);
    c.SendAll(answer);
    ReadRequest(c);
  });
  int entries = 0;
  zk_object* o = LDAP_Create(Count, &entries);
  LDAP_Set(o, ZK_LDAP_PROP_SERVER_NAME, 0, reinterpret_cast<intptr_t>("127.0.0.1"), 0);
  LDAP_Set(o, ZK_LDAP_PROP_SERVER_PORT, 0, listener.port(), 0);
  LDAP_Do(o, ZK_LDAP_METHOD_BIND, 0, nullptr, nullptr);
  int64_t args[] = {reinterpret_cast<intptr_t>("(cn=*)")};
  const Clock::time_point start = Clock::now();
  const int code = LDAP_Do(o, ZK_LDAP_METHOD_SEARCH, 1, args, nullptr);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  LDAP_Do(o, ZK_LDAP_METHOD_UNBIND, 0, nullptr, nullptr);
  LDAP_Destroy(o);
  server.join();
  if (code != 0 || entries != expected_entries) std::printf("code %d, %d entries\n", code, entries);
  return code == 0 && entries == expected_entries ? seconds : -1;
}

}  // namespace

int main() {
  using zentrik::bench::BestTime;
  using zentrik::bench::ReportGrowth;
  const auto search = [](int entries, int values, int expected) {
    const std::string answer = Answer(entries, values);
    return BestTime([&] { return TimeSearch(answer, expected); }, kRuns);
  };
  bool ok = ReportGrowth("search of 100,000 / 10,000 entries", search(kSmall, 1, kSmall),
                         search(kLarge, 1, kLarge), kSmall, kLarge, kLimit);
  ok = ReportGrowth("entry of 100,000 / 10,000 values", search(1, kSmall, 1), search(1, kLarge, 1),
                    kSmall, kLarge, kLimit) &&
       ok;
  return ok ? 0 : 1;
}
