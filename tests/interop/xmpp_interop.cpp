// XMPP against a real server: two accounts register in-band, log in, subscribe to each other
// and exchange messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "support/component_harness.h"
#include "support/xmpp_events.h"
#include "zentrik/xmpp.h"

namespace zentrik::test {
namespace {

int XmppPort() {
  const char* port = std::getenv("ZENTRIK_INTEROP_XMPP_PORT");
  return port ? std::atoi(port) : 0;
}

struct Account {
  explicit Account(const std::string& user) : xmpp(ZK_TEST_ENTRY_POINTS(XMPP), XmppTextArg) {
    xmpp.SetText(ZK_XMPP_PROP_IM_SERVER, "127.0.0.1");
    xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, XmppPort());
    xmpp.SetText(ZK_XMPP_PROP_SERVER_DOMAIN, "example.net");
    xmpp.SetInt(ZK_XMPP_PROP_TIMEOUT, 20);
    xmpp.SetText(ZK_XMPP_PROP_USER, user);
    xmpp.SetText(ZK_XMPP_PROP_PASSWORD, user + "-pw");
    xmpp.SetText(ZK_XMPP_PROP_AUTH_METHODS, "SASL/PLAIN");
  }
  int Buddy(const std::string& jid) {
    const int n = xmpp.GetInt(ZK_XMPP_PROP_BUDDY_COUNT);
    for (int i = 0; i < n; ++i) {
      const auto p = reinterpret_cast<const char*>(
          static_cast<intptr_t>(XMPP_Get(xmpp.object(), ZK_XMPP_PROP_BUDDY_ID, i, nullptr)));
      if (p && jid == p)
        return static_cast<int>(
            XMPP_Get(xmpp.object(), ZK_XMPP_PROP_BUDDY_SUBSCRIPTION, i, nullptr));
    }
    return -1;
  }
  ComponentHarness xmpp;
};

TEST(XmppServer, RegisterSubscribeAndChat) {
  ASSERT_NE(XmppPort(), 0) << "run through scripts/interop";
  // Names of this run's own, since the server keeps its accounts across runs.
  const std::string run = std::to_string(std::random_device{}() % 1000000);
  const std::string ann_name = "ann" + run;
  const std::string bob_name = "bob" + run;
  Account ann(ann_name);
  Account bob(bob_name);
  for (Account* a : {&ann, &bob}) {
    ASSERT_EQ(a->xmpp.CallText(ZK_XMPP_METHOD_QUERY_REGISTER, "127.0.0.1"), 0)
        << a->xmpp.LastError();
    EXPECT_GE(a->xmpp.GetInt(ZK_XMPP_PROP_USER_INFO_COUNT), 2);
    ASSERT_EQ(a->xmpp.CallText(ZK_XMPP_METHOD_REGISTER, "127.0.0.1"), 0) << a->xmpp.LastError();
    EXPECT_EQ(a->xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 0);
    // Connected := true logs in with User and Password.
    ASSERT_EQ(a->xmpp.SetInt(ZK_XMPP_PROP_CONNECTED, 1), 0) << a->xmpp.LastError();
  }
  auto pump = [&] {
    ann.xmpp.Call(ZK_XMPP_METHOD_DO_EVENTS);
    bob.xmpp.Call(ZK_XMPP_METHOD_DO_EVENTS);
  };
  ASSERT_EQ(ann.xmpp.CallText(ZK_XMPP_METHOD_SUBSCRIBE_TO, bob_name + "@example.net"), 0);
  ASSERT_EQ(bob.xmpp.CallText(ZK_XMPP_METHOD_SUBSCRIBE_TO, ann_name + "@example.net"), 0);
  // Both accept the other's request by themselves; the server's roster pushes say so.
  EXPECT_TRUE(ann.xmpp.PumpUntil(
      [&] {
        return ann.Buddy(bob_name + "@example.net") == 3 &&
               bob.Buddy(ann_name + "@example.net") == 3;
      },
      pump, 5000));
  EXPECT_GE(bob.xmpp.Count(ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED), 1);

  ann.xmpp.SetInt(ZK_XMPP_PROP_MESSAGE_TYPE, 1);
  ann.xmpp.SetText(ZK_XMPP_PROP_MESSAGE_TEXT, "hello <bob> & co");
  std::string id;
  ASSERT_EQ(ann.xmpp.CallText(ZK_XMPP_METHOD_SEND_MESSAGE, bob_name, &id), 0)
      << ann.xmpp.LastError();
  ASSERT_TRUE(bob.xmpp.PumpUntil(
      [&] { return bob.xmpp.Count(ZK_XMPP_EVENT_MESSAGE_RECEIVED) >= 1; }, pump, 5000));
  const Event* got = bob.xmpp.Last(ZK_XMPP_EVENT_MESSAGE_RECEIVED);
  EXPECT_EQ(got->Text(0), id);
  EXPECT_EQ(got->Text(1), ann_name);
  EXPECT_EQ(got->Text(2), "example.net");
  EXPECT_EQ(got->Int(4), 1);
  EXPECT_EQ(got->Text(7), "hello <bob> & co");

  bob.xmpp.SetText(ZK_XMPP_PROP_MESSAGE_TEXT, "hi ann");
  ASSERT_EQ(bob.xmpp.CallText(ZK_XMPP_METHOD_SEND_MESSAGE, ann_name + "@example.net", &id), 0)
      << bob.xmpp.LastError();
  ASSERT_TRUE(ann.xmpp.PumpUntil(
      [&] { return ann.xmpp.Count(ZK_XMPP_EVENT_MESSAGE_RECEIVED) >= 1; }, pump, 5000));
  EXPECT_EQ(ann.xmpp.Last(ZK_XMPP_EVENT_MESSAGE_RECEIVED)->Text(7), "hi ann");
  EXPECT_GE(ann.xmpp.Count(ZK_XMPP_EVENT_PRESENCE_RECEIVED), 1);

  EXPECT_EQ(ann.xmpp.Call(ZK_XMPP_METHOD_DISCONNECT), 0) << ann.xmpp.LastError();
  // Removing the account ends the connection.
  EXPECT_EQ(bob.xmpp.Call(ZK_XMPP_METHOD_UNREGISTER), 0) << bob.xmpp.LastError();
  EXPECT_EQ(bob.xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 0);
}

}  // namespace
}  // namespace zentrik::test
