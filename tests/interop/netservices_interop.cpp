// DNS and MX against dnsmasq, NetClock against chronyd, and SysLog both ways: receiving what
// logger sends and sending to rsyslogd.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "zentrik/dns.h"
#include "zentrik/mx.h"
#include "zentrik/netclock.h"
#include "zentrik/syslog.h"

namespace zentrik::test {
namespace {

// The tests run each component against a server or sender on the loopback address whose port comes
// from the environment. A missing or non-numeric port becomes 0, and each test stops on that value
// before it calls the network. A component lives in a ComponentHarness, built from its entry
// points and a predicate that tells which event arguments are text. The tests set properties, call
// a method, then compare properties or recorded events. The syslog tests must set address and port
// before they set ACTIVE, and pump DO_EVENTS while they wait.
int PortFrom(const char* name) {
  const char* port = std::getenv(name);
  return port ? std::atoi(port) : 0;
}

// Reducing the id modulo ZK_WIDE gives ids that differ by a multiple of it the same argument
// layout. The conditional binds loosest, so a response has text at 1 and 3 and another event has
// it at 1 alone.
bool DnsText(int id, int index) {
  return id % ZK_WIDE == ZK_DNS_EVENT_RESPONSE ? index == 1 || index == 3 : index == 1;
}
bool MxText(int id, int index) {
  return id % ZK_WIDE == ZK_MX_EVENT_RESPONSE ? index == 1 || index == 2 || index == 6 : index == 1;
}

class DnsServer : public ::testing::Test {
 protected:
  // Fatal gtest assertions cannot be used in a constructor, so an unset port passes through here
  // as 0 and each test checks it first.
  DnsServer() : dns(ZK_TEST_ENTRY_POINTS(DNS), DnsText) {
    dns.SetText(ZK_DNS_PROP_DNS_SERVER, "127.0.0.1");
    dns.SetInt(ZK_DNS_PROP_DNS_PORT, PortFrom("ZENTRIK_INTEROP_DNS_PORT"));
    dns.SetInt(ZK_DNS_PROP_TIMEOUT, 10);
  }
  // The value of field `name` of answer 0 after a query of this type.
  std::string Ask(int type, const std::string& name, const std::string& field) {
    dns.SetInt(ZK_DNS_PROP_QUERY_TYPE, type);
    EXPECT_EQ(dns.CallText(ZK_DNS_METHOD_QUERY, name), 0) << dns.LastError();
    EXPECT_EQ(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "OK") << name;
    // The call takes the answer's index and the field's name, and hands back a pointer to the
    // value in the third slot, which starts as 0.
    int64_t args[3] = {0, reinterpret_cast<intptr_t>(field.c_str()), 0};
    int lengths[4] = {0, 0, 0, 0};
    // A failed lookup gives an empty string, which then fails the caller's comparison.
    if (DNS_Do(dns.object(), ZK_DNS_METHOD_GET_FIELD_VALUE, 3, args, lengths) != 0) return {};
    // The text is copied into the returned string, so the caller does not depend on the
    // component's own buffer.
    return reinterpret_cast<const char*>(static_cast<intptr_t>(args[2]));
  }

  ComponentHarness dns;
};

TEST_F(DnsServer, RecordTypes) {
  ASSERT_NE(PortFrom("ZENTRIK_INTEROP_DNS_PORT"), 0) << "run through scripts/interop";
  EXPECT_EQ(Ask(1, "a.example.test", "ADDRESS"), "192.0.2.7");
  EXPECT_EQ(Ask(28, "v6.example.test", "ADDRESS"), "2001:db8::1");
  EXPECT_EQ(Ask(16, "example.test", "TXT"), "first string");
  EXPECT_EQ(Ask(33, "_ldap._tcp.example.test", "TARGET"), "ldap.example.test");
  EXPECT_EQ(Ask(33, "_ldap._tcp.example.test", "PORT"), "389");
  // The server may list its two exchangers in either order and Ask reads only answer 0, so both
  // names are accepted.
  const std::string exchange = Ask(15, "example.test", "EXCHANGE");
  EXPECT_TRUE(exchange == "mx1.example.test" || exchange == "mx2.example.test") << exchange;
  // This count belongs to the EXCHANGE query just made; another Ask in between would replace it.
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_RECORD_COUNT), 2);
  // The address is passed in plain dotted form, not as a reversed in-addr.arpa name.
  EXPECT_EQ(Ask(ZK_DNS_TYPE_REVERSE, "192.0.2.7", "PTRDNAME"), "a.example.test");
  // A name the server does not know.
  dns.SetInt(ZK_DNS_PROP_QUERY_TYPE, 1);
  // The call itself succeeds for an unknown name, and only the status text tells the failure. That
  // is why Ask checks both.
  EXPECT_EQ(dns.CallText(ZK_DNS_METHOD_QUERY, "missing.example.test"), 0);
  EXPECT_NE(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "OK");
}

TEST_F(DnsServer, MailExchangers) {
  ASSERT_NE(PortFrom("ZENTRIK_INTEROP_DNS_PORT"), 0) << "run through scripts/interop";
  ComponentHarness mx(ZK_TEST_ENTRY_POINTS(MX), MxText);
  mx.SetText(ZK_MX_PROP_DNS_SERVER, "127.0.0.1");
  mx.SetInt(ZK_MX_PROP_DNS_PORT, PortFrom("ZENTRIK_INTEROP_DNS_PORT"));
  mx.SetInt(ZK_MX_PROP_TIMEOUT, 10);
  ASSERT_EQ(mx.CallText(ZK_MX_METHOD_RESOLVE, "someone@example.test"), 0) << mx.LastError();
  // One response event is expected for each of the domain's two exchangers.
  EXPECT_EQ(mx.Count(ZK_MX_EVENT_RESPONSE), 2);
  // Unlike answer 0 in the plain query, the chosen server is fixed: mx2 must win whichever order
  // the answers came in.
  EXPECT_EQ(mx.GetText(ZK_MX_PROP_MAIL_SERVER), "mx2.example.test");
  EXPECT_EQ(mx.GetText(ZK_MX_PROP_STATUS_TEXT), "OK");
}

TEST(SysLogFromLogger, MessagesAreSplitIntoTheirParts) {
  const int port = PortFrom("ZENTRIK_INTEROP_SYSLOG_PORT");
  ASSERT_NE(port, 0) << "run through scripts/interop";
  ComponentHarness log(ZK_TEST_ENTRY_POINTS(SysLog), [](int id, int index) {
    return id % ZK_WIDE == ZK_SYSLOG_EVENT_PACKET_IN
               ? index == 1 || (index >= 3 && index <= 6) || index == 8 || index == 9
               : index == 1;
  });
  log.SetText(ZK_SYSLOG_PROP_LOCAL_HOST, "127.0.0.1");
  log.SetInt(ZK_SYSLOG_PROP_LOCAL_PORT, port);
  ASSERT_EQ(log.SetInt(ZK_SYSLOG_PROP_ACTIVE, 1), 0) << log.LastError();
  ASSERT_TRUE(log.PumpUntil([&] { return log.Count(ZK_SYSLOG_EVENT_PACKET_IN) > 0; },
                            [&] { log.Call(ZK_SYSLOG_METHOD_DO_EVENTS); }, 3000));
  // The wait above ended with at least one packet event recorded, so there is an event to point
  // at.
  const Event* e = log.Last(ZK_SYSLOG_EVENT_PACKET_IN);
  // Syslog sends facility and severity as one number, here 19 * 8 + 4 = 156, so these four checks
  // prove that it was split and that both halves were named.
  EXPECT_EQ(e->Int(0), 19);
  EXPECT_EQ(e->Text(1), "Local Use 3");
  EXPECT_EQ(e->Int(2), 4);
  EXPECT_EQ(e->Text(3), "Warning Condition");
  // The time changes with every run, so only its length is checked: the classic form "Jan  2
  // 03:04:05" has 15 characters.
  EXPECT_EQ(e->Text(4).size(), 15u);
  EXPECT_FALSE(e->Text(5).empty());
  // A match at position 0 means that the text starts with this prefix; what follows is left open.
  EXPECT_EQ(e->Text(6).rfind("zentrik: interop message ", 0), 0u) << e->Text(6);
  EXPECT_EQ(e->Int(7), 1);
  EXPECT_EQ(e->Text(9), "127.0.0.1");
}

// Days since 1970-01-01 of a civil date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last in
  // the shifted year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are moved down first: -1 becomes -400 / 400
  // = -1 and not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // For 1970-01-01 the shifted year is 1969, so era is 4, yoe 369 and doy 306: 584388 + 134685 +
  // 92 - 3 + 306 - 719468 = 0.
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

TEST(ChronyServer, ServerTimeIsTheServersClock) {
  const int port = PortFrom("ZENTRIK_INTEROP_SNTP_PORT");
  ASSERT_NE(port, 0) << "run through scripts/interop";
  ComponentHarness clock(ZK_TEST_ENTRY_POINTS(NetClock), [](int, int index) { return index == 1; });
  clock.SetText(ZK_NETCLOCK_PROP_TIME_SERVER, "127.0.0.1");
  clock.SetInt(ZK_NETCLOCK_PROP_PROTOCOL, ZK_NETCLOCK_PROTOCOL_SNTP);
  // This must be read before the port is overridden below: with SNTP chosen it has to be 123, the
  // standard port.
  EXPECT_EQ(clock.GetInt(ZK_NETCLOCK_PROP_SERVER_PORT), 123);
  clock.SetInt(ZK_NETCLOCK_PROP_SERVER_PORT, port);
  clock.SetInt(ZK_NETCLOCK_PROP_TIMEOUT, 10);
  ASSERT_EQ(clock.Call(ZK_NETCLOCK_METHOD_GET_TIME), 0) << clock.LastError();
  // The server keeps the machine's clock, which it may not change: ours must agree.
  const std::string text = clock.GetText(ZK_NETCLOCK_PROP_SERVER_TIME);
  int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
  char zone[4] = {};
  // All seven fields must be read, month before day; "%3s" leaves room for the terminator in zone.
  ASSERT_EQ(
      std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d %3s", &mo, &d, &y, &h, &mi, &s, zone), 7)
      << text;
  EXPECT_STREQ(zone, "GMT");
  const int64_t server = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The local clock is read after the reply and both sides are whole seconds, so a small
  // difference is normal.
  EXPECT_LE(std::llabs(server - now), 5) << text;
  EXPECT_FALSE(clock.GetText(ZK_NETCLOCK_PROP_LOCAL_TIME).empty());
}

TEST(RsyslogServer, ReceivesWhatSysLogSends) {
  const int port = PortFrom("ZENTRIK_INTEROP_RSYSLOG_PORT");
  const char* file = std::getenv("ZENTRIK_INTEROP_RSYSLOG_FILE");
  ASSERT_TRUE(port != 0 && file != nullptr) << "run through scripts/interop";
  std::string path = file;
#ifdef _WIN32
  path = "Z:" + path;  // under Wine the root of the host's files is drive Z:
#endif
  ComponentHarness log(ZK_TEST_ENTRY_POINTS(SysLog), [](int, int index) { return index == 1; });
  log.SetText(ZK_SYSLOG_PROP_REMOTE_HOST, "127.0.0.1");
  log.SetInt(ZK_SYSLOG_PROP_REMOTE_PORT, port);
  ASSERT_EQ(log.SetInt(ZK_SYSLOG_PROP_ACTIVE, 1), 0) << log.LastError();
  // The tag sets this run's line apart from older ones in the same file: a time of 1700000123
  // gives "zentrik-123".
  const std::string tag = std::string("zentrik-") + std::to_string(std::time(nullptr) % 100000);
  const std::string message = tag + ": from the library";
  // Facility 20 and severity 5 come back as the "20 5 " that the last check looks for.
  int64_t args[3] = {16 + 4, 5, static_cast<int64_t>(reinterpret_cast<intptr_t>(message.c_str()))};
  ASSERT_EQ(SysLog_Do(log.object(), ZK_SYSLOG_METHOD_SEND_PACKET, 3, args, nullptr), 0)
      << log.LastError();
  // rsyslog writes "facility severity tag: text"; wait until the line is there.
  std::string seen;
  // The whole file is read again in each of at most 100 rounds. A file that does not exist yet
  // reads as empty, so the wait goes on.
  for (int i = 0; i < 100 && seen.find(tag) == std::string::npos; ++i) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    seen = all.str();
    // The predicate is never true, so the pump serves as a pause that still handles events.
    if (seen.find(tag) == std::string::npos)
      log.PumpUntil([] { return false; }, [&] { log.Call(ZK_SYSLOG_METHOD_DO_EVENTS); }, 20);
  }
  EXPECT_NE(seen.find("20 5 " + message), std::string::npos) << seen;
}

}  // namespace
}  // namespace zentrik::test
