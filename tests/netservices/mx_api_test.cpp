// MX through its public header, with a datagram peer playing the server on loopback.
#include <gtest/gtest.h>

#include <string>

#include "dns_fixture.h"
#include "support/component_harness.h"
#include "udp_peer.h"
#include "zentrik/mx.h"

namespace zentrik::test {
namespace {

bool MxTextArg(int id, int index) {
  if (id % ZK_WIDE == ZK_MX_EVENT_RESPONSE) return index == 1 || index == 2 || index == 6;
  return index == 1;
}

std::string Mx(unsigned preference, const std::string& exchange, uint32_t ttl = 3600) {
  return Record("example.com", 15, ttl, U16(preference) + Name(exchange));
}

class MxTest : public ::testing::Test {
 protected:
  MxTest() : mx(ZK_TEST_ENTRY_POINTS(MX), MxTextArg) {
    mx.SetText(ZK_MX_PROP_DNS_SERVER, "127.0.0.1");
    mx.SetInt(ZK_MX_PROP_DNS_PORT, peer.port());
  }
  void Answer(ReplyHeader header, const std::string& records) {
    peer.Respond([=](const std::string& q) {
      ReplyHeader h = header;
      h.id = QueryId(q);
      return std::vector<std::string>{Reply(h, "example.com", 15, records)};
    });
  }
  int Resolve(const std::string& text) { return mx.CallText(ZK_MX_METHOD_RESOLVE, text); }

  UdpPeer peer;
  ComponentHarness mx;
};

// An exchange whose name runs on past its record reads the next record's bytes: it is passed
// over, as a record too short for its fields is.
TEST_F(MxTest, AnExchangePastItsRecordIsPassedOver) {
  Answer({0, true, 0, 2, 0, 0}, Record("example.com", 15, 1,
                                       U16(1) + std::string("\x04"
                                                            "evil",
                                                            5)) +
                                    Mx(10, "b.example"));
  ASSERT_EQ(Resolve("user@example.com"), 0) << mx.LastError();
  ASSERT_EQ(mx.Count(ZK_MX_EVENT_RESPONSE), 1);
  EXPECT_EQ(mx.GetText(ZK_MX_PROP_MAIL_SERVER), "b.example");
}

TEST_F(MxTest, Defaults) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(MX), MxTextArg);
  EXPECT_EQ(fresh.GetInt(ZK_MX_PROP_DNS_PORT), 53);
  EXPECT_EQ(fresh.GetInt(ZK_MX_PROP_TIMEOUT), 60);
  EXPECT_EQ(fresh.GetInt(ZK_MX_PROP_IDLE), 1);
  EXPECT_EQ(fresh.GetText(ZK_MX_PROP_MAIL_SERVER), "");
  EXPECT_EQ(fresh.Config("UseConnection"), "False");
  EXPECT_EQ(fresh.SetText(ZK_MX_PROP_MAIL_SERVER, "x"), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(MX_CheckIndex(fresh.object(), ZK_MX_PROP_MAIL_SERVER, 5), 0);
}

TEST_F(MxTest, EveryExchangeIsReportedAndTheLowestPreferenceWins) {
  Answer({0, true, 0, 4, 0, 0}, Mx(20, "a.example") +
                                    Record("example.com", 5, 1, Name("alias.example")) +
                                    Mx(10, "b.example", 7) + Mx(10, "c.example"));
  ASSERT_EQ(Resolve("user@example.com"), 0) << mx.LastError();
  const std::string& q = peer.requests().at(0);
  EXPECT_EQ(q[2], '\x01');
  EXPECT_EQ(q.substr(12), Name("example.com") + U16(15) + U16(1));
  ASSERT_EQ(mx.Count(ZK_MX_EVENT_RESPONSE), 3);
  std::vector<std::string> seen;
  for (const Event& e : mx.events()) {
    if (e.id != ZK_MX_EVENT_RESPONSE) continue;
    seen.push_back(e.Text(2));
    EXPECT_EQ(static_cast<unsigned>(e.Int(0)), QueryId(q));
    EXPECT_EQ(e.Text(1), "example.com");
    EXPECT_EQ(e.Int(5), 0);
    EXPECT_EQ(e.Text(6), "OK");
    EXPECT_EQ(e.Int(7), 4);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a.example", "b.example", "c.example"}));
  const Event& second = mx.events()[1];
  EXPECT_EQ(second.Int(3), 10);
  EXPECT_EQ(second.Int(4), 7);
  EXPECT_EQ(mx.GetText(ZK_MX_PROP_MAIL_SERVER), "b.example");
  EXPECT_EQ(mx.GetText(ZK_MX_PROP_STATUS_TEXT), "OK");
  EXPECT_EQ(mx.GetInt(ZK_MX_PROP_IDLE), 1);
}

TEST_F(MxTest, TheFirstExchangeIsACandidateWhateverItsPreference) {
  Answer({0, false, 0, 2, 0, 0}, Mx(65535, "first.example") + Mx(65535, "second.example"));
  ASSERT_EQ(Resolve("example.com"), 0);
  EXPECT_EQ(mx.GetText(ZK_MX_PROP_MAIL_SERVER), "first.example");
}

TEST_F(MxTest, StatusRepliesRaiseOneEvent) {
  struct Case {
    ReplyHeader header;
    std::string records;
    int status;
    const char* text;
  };
  const Case cases[] = {
      {{0, false, 2, 0, 0, 0}, "", 2, "Server failure"},
      {{0, false, 7, 0, 0, 0}, "", 7, "Unknown Error"},
      {{0, false, 0, 0, 0, 0}, "", 100, "No mail servers were found."},
  };
  for (const Case& c : cases) {
    mx.events().clear();
    Answer(c.header, c.records);
    ASSERT_EQ(Resolve("example.com"), 0);
    ASSERT_EQ(mx.Count(ZK_MX_EVENT_RESPONSE), 1) << c.text;
    const Event* e = mx.Last(ZK_MX_EVENT_RESPONSE);
    EXPECT_EQ(e->Text(2), "");
    EXPECT_EQ(e->Int(5), c.status);
    EXPECT_EQ(e->Text(6), c.text);
    EXPECT_EQ(mx.GetText(ZK_MX_PROP_STATUS_TEXT), c.text);
    EXPECT_EQ(mx.GetText(ZK_MX_PROP_MAIL_SERVER), "");
  }
  // A reply holding only an alias is answered "OK" with no event.
  mx.events().clear();
  Answer({0, false, 0, 1, 0, 0}, Record("example.com", 5, 1, Name("alias.example")));
  ASSERT_EQ(Resolve("example.com"), 0);
  EXPECT_EQ(mx.Count(ZK_MX_EVENT_RESPONSE), 0);
  EXPECT_EQ(mx.GetText(ZK_MX_PROP_STATUS_TEXT), "OK");
}

TEST_F(MxTest, WithoutServerOrTimeout) {
  mx.SetInt(ZK_MX_PROP_TIMEOUT, 0);
  Answer({0, false, 0, 1, 0, 0}, Mx(5, "m.example"));
  ASSERT_EQ(Resolve("example.com"), 0);
  EXPECT_EQ(mx.GetInt(ZK_MX_PROP_IDLE), 0);
  ASSERT_TRUE(mx.PumpUntil([&] { return mx.GetInt(ZK_MX_PROP_IDLE) != 0; },
                           [&] { mx.Call(ZK_MX_METHOD_DO_EVENTS); }));
  EXPECT_EQ(mx.GetText(ZK_MX_PROP_MAIL_SERVER), "m.example");

  mx.SetInt(ZK_MX_PROP_TIMEOUT, 5);
  peer.Respond([&](const std::string&) {
    mx.Call(ZK_MX_METHOD_INTERRUPT);
    return std::vector<std::string>{};
  });
  EXPECT_EQ(Resolve("example.com"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(mx.LastError(), "Timeout.");
  // A domain that cannot be sent is refused without the last call's text.
  EXPECT_EQ(Resolve("user@a..b"), ZK_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(mx.LastError(), "[10022] Invalid argument");
}

}  // namespace
}  // namespace zentrik::test
