// A DNS reply that arrives but cannot be kept, for want of memory, ends its query at once
// with 200 rather than waiting out the time-out for a reply that has already come.
// Allocations of a size only the reply's copy asks for fail while armed; the library is
// linked into this program, so its allocations come here.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "netservices/dns_fixture.h"
#include "support/component_harness.h"
#include "support/failing_allocations.h"
#include "support/test_datagram.h"
#include "zentrik/dns.h"

namespace zentrik::test {
namespace {

constexpr std::size_t kRecordSize = 1800;
constexpr std::size_t kFailFrom = 1500;

TEST(DnsLostReply, AReplyThatCannotBeKeptEndsTheQueryAtOnce) {
  TestDatagram server;
  // Built before the failures are armed; the server thread only puts the query's id in.
  std::string reply = Reply({0, true, 0, 1, 0, 0}, "example.com", 1,
                            Record("example.com", 16, 60, std::string(kRecordSize, 'x')));
  std::string query;
  std::thread answering([&] {
    uint16_t from = 0;
    if (!server.Receive(&query, &from) || query.size() < 2) return;
    reply[0] = query[0];
    reply[1] = query[1];
    server.SendTo(from, reply);
  });
  ComponentHarness dns(ZK_TEST_ENTRY_POINTS(DNS), [](int id, int index) {
    return id % ZK_WIDE == ZK_DNS_EVENT_ERROR && index == 1;
  });
  dns.events().reserve(100);
  dns.SetText(ZK_DNS_PROP_DNS_SERVER, "127.0.0.1");
  dns.SetInt(ZK_DNS_PROP_DNS_PORT, server.port());
  dns.SetInt(ZK_DNS_PROP_TIMEOUT, 5);

  const auto start = std::chrono::steady_clock::now();
  g_fail_from_size = kFailFrom;
  const int rc = dns.CallText(ZK_DNS_METHOD_QUERY, "example.com");
  g_fail_from_size = 0;
  const auto waited = std::chrono::steady_clock::now() - start;
  answering.join();

  EXPECT_EQ(rc, 200) << dns.LastError();
  EXPECT_EQ(dns.LastError(), "Out of memory.");
  const Event* error = dns.Last(ZK_DNS_EVENT_ERROR);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text(1), "Out of memory while parsing response");
  EXPECT_LT(waited, std::chrono::seconds(3));
}

}  // namespace
}  // namespace zentrik::test
