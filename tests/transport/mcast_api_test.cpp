// MCast over loopback through the public interface: groups joined on the loopback interface,
// port sharing, and the settings that read back.
#include <gtest/gtest.h>

#include <string>

#include "datagram_harness.h"
#include "zentrik/mcast.h"

namespace {

constexpr const char* kGroup = "239.255.42.99";

// DataIn is laid out as "bti", so texts[0] holds the datagram and numbers[2] the sender's port.
class Mcast : public datagram_test::Object {
 public:
  Mcast()
      : Object(ZK_TEST_ENTRY_POINTS(MCast),
               {{ZK_MCAST_EVENT_DATA_IN, "bti"}, {ZK_MCAST_EVENT_ERROR, "it"}},
               ZK_MCAST_METHOD_DO_EVENTS) {}
  int Send(const std::string& bytes) { return Do(ZK_MCAST_METHOD_SEND, {bytes}); }
};

TEST(Mcast, DefaultsAndRefusals) {
  Mcast m;
  EXPECT_EQ(m.Get(ZK_MCAST_PROP_TIME_TO_LIVE), 7);
  EXPECT_EQ(m.Get(ZK_MCAST_PROP_LOOPBACK), 1);
  EXPECT_EQ(m.Get(ZK_MCAST_PROP_ACCEPT_DATA), 1);
  EXPECT_EQ(m.Config("ShareLocalPort"), "True");
  EXPECT_EQ(m.Config("MaxPacketSize"), "2048");
  EXPECT_EQ(m.Send("x"), ZK_MCAST_ERR_NOT_ACTIVE);
  EXPECT_EQ(m.Error(), "MCast must be Active for this operation.");
  // The leading "+" asks for a join at once, which needs an open socket. The plain group set below
  // is merely stored, so it succeeds while inactive.
  EXPECT_EQ(m.SetText(ZK_MCAST_PROP_MULTICAST_GROUP, "+239.1.2.3"), ZK_MCAST_ERR_NOT_ACTIVE);
  EXPECT_EQ(m.Error(),
            "The control must be Active before any join/leave operations may be performed.");
  // An unusable interface address is not reported as an error; the property reads back empty.
  EXPECT_EQ(m.SetText(ZK_MCAST_PROP_SEND_INTERFACE, "not-an-address"), 0);
  EXPECT_EQ(m.Text(ZK_MCAST_PROP_SEND_INTERFACE), "");
  EXPECT_EQ(m.SetText(ZK_MCAST_PROP_MULTICAST_GROUP, kGroup), 0);
  EXPECT_EQ(m.Text(ZK_MCAST_PROP_MULTICAST_GROUP), kGroup);
}

// The code of a failed bind is the bind's own, taken before the socket is closed.
TEST(Mcast, FailedBindReportsItsOwnCode) {
  Mcast first, m;
  // Sharing is on by default and would let the second bind succeed, so both objects turn it off.
  for (Mcast* o : {&first, &m}) o->Config("ShareLocalPort=False");
  ASSERT_EQ(first.Set(ZK_MCAST_PROP_ACTIVE, 1), 0) << first.Error();
  // The first object's port is chosen at its activation, so it can be copied only after that.
  m.Set(ZK_MCAST_PROP_LOCAL_PORT, static_cast<int>(first.Get(ZK_MCAST_PROP_LOCAL_PORT)));
  // 10048 is the Winsock code for an address already in use.
  EXPECT_EQ(m.Set(ZK_MCAST_PROP_ACTIVE, 1), 10048);
  EXPECT_EQ(m.Get(ZK_MCAST_PROP_ACTIVE), 0);
}

TEST(Mcast, GroupDatagramsReachBothSharersAndComeBackWithLoopback) {
  Mcast a, b;
  for (Mcast* m : {&a, &b}) {
    // Both objects join on loopback, and the sender's interface is set to loopback as well, so the
    // test does not depend on a multicast route.
    m->SetText(ZK_MCAST_PROP_RECEIVE_INTERFACE, "127.0.0.1");
    m->SetText(ZK_MCAST_PROP_MULTICAST_GROUP, kGroup);  // joined at activation
  }
  ASSERT_EQ(a.Set(ZK_MCAST_PROP_ACTIVE, 1), 0) << a.Error();
  const int port = static_cast<int>(a.Get(ZK_MCAST_PROP_LOCAL_PORT));
  ASSERT_NE(port, 0);
  EXPECT_EQ(a.Set(ZK_MCAST_PROP_ACTIVE, 1), ZK_ERR_ALREADY_CONNECTED);
  // The port cannot be changed while the socket is bound to it.
  EXPECT_EQ(a.Set(ZK_MCAST_PROP_LOCAL_PORT, 1), ZK_ERR_CHANGE_LOCAL_PORT);
  // The second object needs the port picked for the first, because group datagrams are delivered
  // by port as well as by group.
  b.Set(ZK_MCAST_PROP_LOCAL_PORT, port);
  ASSERT_EQ(b.Set(ZK_MCAST_PROP_ACTIVE, 1), 0) << b.Error();  // the port is shared
  EXPECT_EQ(a.SetText(ZK_MCAST_PROP_SEND_INTERFACE, "127.0.0.1"), 0) << a.Error();
  a.SetText(ZK_MCAST_PROP_REMOTE_HOST, kGroup);
  a.Set(ZK_MCAST_PROP_REMOTE_PORT, port);
  ASSERT_EQ(a.Send("to the group"), 0) << a.Error();
  auto both = [&] {
    return a.Count(ZK_MCAST_EVENT_DATA_IN) >= 1 && b.Count(ZK_MCAST_EVENT_DATA_IN) >= 1;
  };
  // Pumping the first object has to deliver the second one's events too, otherwise this wait could
  // not succeed.
  ASSERT_TRUE(a.PumpUntil(both));
  EXPECT_EQ(a.Of(ZK_MCAST_EVENT_DATA_IN)[0].texts[0], "to the group");
  EXPECT_EQ(b.Of(ZK_MCAST_EVENT_DATA_IN)[0].texts[0], "to the group");
  // The source port equals the destination port because the sender is bound to the shared port
  // itself.
  EXPECT_EQ(b.Of(ZK_MCAST_EVENT_DATA_IN)[0].numbers[2], port);

  // A signed join or leave acts once and is not remembered.
  EXPECT_EQ(b.SetText(ZK_MCAST_PROP_MULTICAST_GROUP, "+239.255.42.100"), 0) << b.Error();
  // The signed value also replaces the stored group: the property held kGroup before and is empty
  // now.
  EXPECT_EQ(b.Text(ZK_MCAST_PROP_MULTICAST_GROUP), "");
  EXPECT_EQ(b.SetText(ZK_MCAST_PROP_MULTICAST_GROUP, "-239.255.42.100"), 0) << b.Error();

  // Time-to-live 0 keeps datagrams on the host and still applies.
  EXPECT_EQ(a.Set(ZK_MCAST_PROP_TIME_TO_LIVE, 0), 0);
  // Here 0 is a real setting that reads back as 0, not a request for the default of 7.
  EXPECT_EQ(a.Get(ZK_MCAST_PROP_TIME_TO_LIVE), 0);
  EXPECT_EQ(a.Set(ZK_MCAST_PROP_LOOPBACK, 0), 0);
  EXPECT_EQ(a.Get(ZK_MCAST_PROP_LOOPBACK), 0);
  EXPECT_EQ(a.Set(ZK_MCAST_PROP_ACTIVE, 0), 0);
  EXPECT_EQ(a.Get(ZK_MCAST_PROP_ACTIVE), 0);
}

}  // namespace
