// DNS and MX against dnsmasq, and SysLog receiving what logger sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "zentrik/dns.h"
#include "zentrik/mx.h"
#include "zentrik/syslog.h"

namespace zentrik::test {
namespace {

int PortFrom(const char* name) {
  const char* port = std::getenv(name);
  return port ? std::atoi(port) : 0;
}

bool DnsText(int id, int index) {
  return id % ZK_WIDE == ZK_DNS_EVENT_RESPONSE ? index == 1 || index == 3 : index == 1;
}
bool MxText(int id, int index) {
  return id % ZK_WIDE == ZK_MX_EVENT_RESPONSE ? index == 1 || index == 2 || index == 6 : index == 1;
}

class DnsServer : public ::testing::Test {
 protected:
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
    int64_t args[3] = {0, reinterpret_cast<intptr_t>(field.c_str()), 0};
    int lengths[4] = {0, 0, 0, 0};
    if (DNS_Do(dns.object(), ZK_DNS_METHOD_GET_FIELD_VALUE, 3, args, lengths) != 0) return {};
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
  const std::string exchange = Ask(15, "example.test", "EXCHANGE");
  EXPECT_TRUE(exchange == "mx1.example.test" || exchange == "mx2.example.test") << exchange;
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_RECORD_COUNT), 2);
  EXPECT_EQ(Ask(ZK_DNS_TYPE_REVERSE, "192.0.2.7", "PTRDNAME"), "a.example.test");
  // A name the server does not know.
  dns.SetInt(ZK_DNS_PROP_QUERY_TYPE, 1);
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
  EXPECT_EQ(mx.Count(ZK_MX_EVENT_RESPONSE), 2);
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
  const Event* e = log.Last(ZK_SYSLOG_EVENT_PACKET_IN);
  EXPECT_EQ(e->Int(0), 19);
  EXPECT_EQ(e->Text(1), "Local Use 3");
  EXPECT_EQ(e->Int(2), 4);
  EXPECT_EQ(e->Text(3), "Warning Condition");
  EXPECT_EQ(e->Text(4).size(), 15u);
  EXPECT_FALSE(e->Text(5).empty());
  EXPECT_EQ(e->Text(6).rfind("zentrik: interop message ", 0), 0u) << e->Text(6);
  EXPECT_EQ(e->Int(7), 1);
  EXPECT_EQ(e->Text(9), "127.0.0.1");
}

}  // namespace
}  // namespace zentrik::test
