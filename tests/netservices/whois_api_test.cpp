// Whois through its public header, with the scripted peer playing the Whois servers.
#include <gtest/gtest.h>

#include <string>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "zentrik/whois.h"

namespace zentrik::test {
namespace {

// ConnectionStatus carries texts everywhere but at index 1; the other events have their text at
// index 1 only. The remainder makes UTF-16 ids match too.
bool WhoisTextArg(int id, int index) {
  return id % ZK_WIDE == ZK_WHOIS_EVENT_CONNECTION_STATUS ? index != 1 : index == 1;
}

class WhoisTest : public ::testing::Test {
 protected:
  WhoisTest() : whois(ZK_TEST_ENTRY_POINTS(Whois), WhoisTextArg) {}
  // Call this after the peer's steps are queued. ServerPort applies to whichever server is asked,
  // so the default server and the registrar both lead to this one peer.
  void Serve() {
    peer.Start();
    whois.Config("ServerPort=" + std::to_string(peer.port()));
  }
  int Query(const std::string& domain) { return whois.CallText(ZK_WHOIS_METHOD_QUERY, domain); }

  ScriptedPeer peer;
  ComponentHarness whois;
};

TEST_F(WhoisTest, Defaults) {
  EXPECT_EQ(whois.GetText(ZK_WHOIS_PROP_DEFAULT_SERVER), "whois.verisign-grs.com");
  EXPECT_EQ(whois.GetText(ZK_WHOIS_PROP_SERVER), "");
  EXPECT_EQ(whois.GetInt(ZK_WHOIS_PROP_TIMEOUT), 60);
  EXPECT_EQ(whois.GetInt(ZK_WHOIS_PROP_IDLE), 1);
  EXPECT_EQ(whois.GetInt(ZK_WHOIS_PROP_FIREWALL_TYPE), 0);
  EXPECT_EQ(whois.Config("ServerPort"), "43");
  // The answer can be read but not set.
  EXPECT_EQ(whois.SetText(ZK_WHOIS_PROP_DOMAIN_INFO, "x"), ZK_ERR_UNKNOWN_ID);
  // Choosing a firewall type also sets its port: type 2 brings 1080 without the test naming it.
  EXPECT_EQ(whois.SetInt(ZK_WHOIS_PROP_FIREWALL_TYPE, 2), 0);
  EXPECT_EQ(whois.GetInt(ZK_WHOIS_PROP_FIREWALL_PORT), 1080);
}

// With Server set, the bare domain is sent, without the "domain " prefix the default server gets,
// and no referral is followed. The answer's last line has no line end and must still be kept when
// the peer closes.
TEST_F(WhoisTest, ANamedServerIsAskedOnce) {
  peer.Expect("example.com\r\n").Send("Domain: EXAMPLE.COM\r\nStatus: ok\r\nlast").Close();
  Serve();
  whois.SetText(ZK_WHOIS_PROP_SERVER, "127.0.0.1");
  ASSERT_EQ(Query("example.com"), 0) << whois.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(whois.GetText(ZK_WHOIS_PROP_DOMAIN_INFO), "Domain: EXAMPLE.COM\r\nStatus: ok\r\nlast");
  EXPECT_EQ(whois.GetInt(ZK_WHOIS_PROP_IDLE), 1);
  EXPECT_EQ(whois.Count(ZK_WHOIS_EVENT_CONNECTED), 1);
}

// Three connections are played in turn: the default server, the registrar it names, then the
// registrar again. The referral line is indented, has a tab and trailing blanks and mixes case,
// yet yields "localhost". Only the registrar's answer ends up in DomainInfo.
TEST_F(WhoisTest, TheDefaultServerNamesTheRegistrar) {
  peer.Expect("domain example.com\r\n")
      .Send("Domain Name: EXAMPLE.COM\r\n   Registrar WHOIS Server: \t LocalHost  \r\nmore\r\n")
      .Close()
      .Accept()
      .Expect("example.com\r\n")
      .Send("registrar answer\r\n")
      .Close()
      .Accept()
      .Expect("other.com\r\n")
      .Send("second\r\n")
      .Close();
  Serve();
  whois.SetText(ZK_WHOIS_PROP_DEFAULT_SERVER, "127.0.0.1");
  ASSERT_EQ(Query("example.com"), 0) << whois.LastError();
  EXPECT_EQ(whois.GetText(ZK_WHOIS_PROP_SERVER), "localhost");
  EXPECT_EQ(whois.GetText(ZK_WHOIS_PROP_DOMAIN_INFO), "registrar answer\r\n");
  // The registrar is kept: the next query goes straight to it.
  ASSERT_EQ(Query("other.com"), 0) << whois.LastError();
  EXPECT_EQ(whois.GetText(ZK_WHOIS_PROP_DOMAIN_INFO), "second\r\n");
  EXPECT_EQ(peer.Finish(), "");
}

// A default server's reply without a referral line ends the query with an error, and that reply is
// not offered as the answer.
TEST_F(WhoisTest, NoReferralGivesItsOwnError) {
  peer.Expect("domain example.com\r\n").Send("No match.\r\n").Close();
  Serve();
  whois.SetText(ZK_WHOIS_PROP_DEFAULT_SERVER, "127.0.0.1");
  EXPECT_EQ(Query("example.com"), ZK_WHOIS_ERR_NO_REGISTRAR);
  EXPECT_EQ(whois.LastError(),
            "Can't find registrar server for domain.  Please supply in the Server property.");
  EXPECT_EQ(whois.GetText(ZK_WHOIS_PROP_DOMAIN_INFO), "");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(WhoisTest, RefusedQueriesSendNothing) {
  whois.SetText(ZK_WHOIS_PROP_SERVER, "127.0.0.1");
  std::string answer;
  // This call comes first so that the error text checked below must come from the refused query
  // and not from an earlier call.
  whois.CallText(ZK_WHOIS_METHOD_CONFIG, "NoSuchSetting", &answer);
  // A line end inside the domain would put a second line into the request, so it is refused before
  // any connection is made. An empty domain also connects to nothing, but returns 0.
  EXPECT_EQ(Query("example.com\r\nsecond.com"), ZK_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(whois.LastError(), "[10022] Invalid argument");
  EXPECT_EQ(Query("example.com\n"), ZK_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(Query(""), 0);
  EXPECT_EQ(whois.Count(ZK_WHOIS_EVENT_CONNECTED), 0);
}

}  // namespace
}  // namespace zentrik::test
