// UDPPort over loopback, through the public interface only.
#include <gtest/gtest.h>

#include <string>

#include "transport/udpport_harness.h"

namespace {

using datagram_test::Udp;

TEST(UdpPort, NewObjectDefaults) {
  Udp u;
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_ACCEPT_DATA), 1);
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_ACTIVE), 0);
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_DONT_ROUTE), 0);
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_LOCAL_PORT), 0);
  EXPECT_EQ(u.Text(ZK_UDPPORT_PROP_REMOTE_HOST), "");
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_REMOTE_PORT), 0);
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_TIME_TO_LIVE), 0);
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_OUTGOING_DATA), 0);
  EXPECT_EQ(u.Config("MaxPacketSize"), "8192");
  EXPECT_EQ(u.Config("UseConnection"), "False");
  EXPECT_EQ(u.Config("InBufferSize"), "65536");
}

TEST(UdpPort, RefusalsWithTheirTexts) {
  Udp u;
  EXPECT_EQ(u.SetText(ZK_UDPPORT_PROP_OUTGOING_DATA, "x"), ZK_UDPPORT_ERR_NOT_ACTIVE);
  EXPECT_EQ(u.Error(), "The control must be Active for this operation.");
  EXPECT_EQ(u.Config("UseConnection=True"), "");
  EXPECT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 1), ZK_ERR_PORT_ZERO);
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_ACTIVE), 0);
  EXPECT_EQ(u.Config("UseConnection=False"), "");
  u.Open();
  EXPECT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 1), ZK_ERR_ALREADY_CONNECTED);
  EXPECT_EQ(u.Error(), "UDPPort is already Active.");
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_ACTIVE), 1);
  EXPECT_EQ(u.Send(""), 0);
  EXPECT_EQ(u.Send("x"), ZK_ERR_PORT_ZERO);
  EXPECT_EQ(u.Error(), "RemotePort can't be zero. Please specify a valid service port number.");
  EXPECT_EQ(u.Set(ZK_UDPPORT_PROP_LOCAL_PORT, 5), ZK_ERR_CHANGE_LOCAL_PORT);
  EXPECT_EQ(u.SetText(ZK_UDPPORT_PROP_LOCAL_HOST, ""), ZK_ERR_CHANGE_LOCAL_HOST);
  EXPECT_EQ(u.Config("MaxPacketSize=100"), "");
  EXPECT_EQ(u.Config("MaxPacketSize"), "8192");
  EXPECT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 0), 0);
  for (const char* size : {"MaxPacketSize=70000", "MaxPacketSize=-1"}) {
    u.Config(size);
    EXPECT_EQ(u.Config("MaxPacketSize"), "65536") << size;
  }
}

// The code of a failed bind is the bind's own, taken before the socket is closed.
TEST(UdpPort, FailedBindReportsItsOwnCode) {
  Udp first, u;
  const int port = first.Open();
  u.SetText(ZK_UDPPORT_PROP_LOCAL_HOST, "127.0.0.1");
  u.Set(ZK_UDPPORT_PROP_LOCAL_PORT, port);  // taken, and neither side shares it
  EXPECT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 1), 10048);
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_ACTIVE), 0);
}

TEST(UdpPort, DatagramsTravelBothWaysOverLoopback) {
  Udp a, b;
  const int port_a = a.Open();
  const int port_b = b.Open();
  ASSERT_NE(port_a, 0);
  EXPECT_EQ(a.Text(ZK_UDPPORT_PROP_LOCAL_HOST), "127.0.0.1");
  b.Target(port_a);
  EXPECT_EQ(b.Text(ZK_UDPPORT_PROP_REMOTE_HOST), "127.0.0.1");
  const std::string binary("one\0two", 7);
  ASSERT_EQ(b.Send(binary), 0) << b.Error();
  ASSERT_EQ(b.SetBytes(ZK_UDPPORT_PROP_OUTGOING_DATA, "second"), 0);
  ASSERT_TRUE(a.PumpUntil([&] { return a.Count(ZK_UDPPORT_EVENT_DATA_IN) == 2; }));
  const auto in = a.Of(ZK_UDPPORT_EVENT_DATA_IN);
  EXPECT_EQ(in[0].texts[0], binary);
  EXPECT_EQ(in[0].texts[1], "127.0.0.1");
  EXPECT_EQ(in[0].numbers[2], port_b);
  EXPECT_EQ(in[1].texts[0], "second");
  ASSERT_TRUE(b.PumpUntil([&] { return b.Count(ZK_UDPPORT_EVENT_READY_TO_SEND) > 0; }));

  // A connected socket reports RemoteHost:RemotePort as the source.
  a.Set(ZK_UDPPORT_PROP_ACTIVE, 0);
  a.Config("UseConnection=True");
  a.Target(port_b);
  a.Open();
  EXPECT_EQ(a.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "127.0.0.2"), ZK_UDPPORT_ERR_CHANGE_REMOTE_HOST);
  EXPECT_EQ(a.Set(ZK_UDPPORT_PROP_REMOTE_PORT, 1), ZK_UDPPORT_ERR_CHANGE_REMOTE_PORT);
  EXPECT_EQ(a.Config("UseConnection=False"), "");
  EXPECT_EQ(a.ErrorCode(), ZK_UDPPORT_ERR_CHANGE_USE_CONNECTION);
  b.Target(static_cast<int>(a.Get(ZK_UDPPORT_PROP_LOCAL_PORT)));
  ASSERT_EQ(b.Send("reply"), 0);
  ASSERT_TRUE(a.PumpUntil([&] { return a.Count(ZK_UDPPORT_EVENT_DATA_IN) == 3; }));
  const auto last = a.Of(ZK_UDPPORT_EVENT_DATA_IN).back();
  EXPECT_EQ(last.texts[0], "reply");
  EXPECT_EQ(last.texts[1], "127.0.0.1");
  EXPECT_EQ(last.numbers[2], port_b);
}

// A DataIn handler that reads RemoteHost and LocalHost and sends, then looks at its own
// event's arguments: they are still the datagram and its source.
struct AfterCalls {
  zk_object* object = nullptr;
  int events = 0;
  std::string data, source, remote;
};

int ZK_CALL ReadArgumentsAfterCalls(void* context, int id, int, int64_t* values, int* lengths) {
  auto* c = static_cast<AfterCalls*>(context);
  if (id != ZK_UDPPORT_EVENT_DATA_IN) return 0;
  ++c->events;
  c->remote = reinterpret_cast<const char*>(
      static_cast<intptr_t>(UDPPort_Get(c->object, ZK_UDPPORT_PROP_REMOTE_HOST, 0, nullptr)));
  UDPPort_Get(c->object, ZK_UDPPORT_PROP_LOCAL_HOST, 0, nullptr);
  int64_t send[1] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("from the handler"))};
  int send_lengths[2] = {16, 0};
  UDPPort_Do(c->object, ZK_UDPPORT_METHOD_SEND, 1, send, send_lengths);
  c->data.assign(reinterpret_cast<const char*>(static_cast<intptr_t>(values[0])),
                 static_cast<size_t>(lengths[0]));
  c->source = reinterpret_cast<const char*>(static_cast<intptr_t>(values[1]));
  return 0;
}

TEST(UdpPort, HandlerCallsLeaveItsEventsArgumentsAlone) {
  AfterCalls c;
  c.object = UDPPort_Create(&ReadArgumentsAfterCalls, &c);
  const auto addr = [](const char* t) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(t));
  };
  UDPPort_Set(c.object, ZK_UDPPORT_PROP_LOCAL_HOST, 0, addr("127.0.0.1"), 0);
  UDPPort_Set(c.object, ZK_UDPPORT_PROP_REMOTE_HOST, 0, addr("10.9.8.7"), 0);
  UDPPort_Set(c.object, ZK_UDPPORT_PROP_REMOTE_PORT, 0, 9, 0);
  ASSERT_EQ(UDPPort_Set(c.object, ZK_UDPPORT_PROP_ACTIVE, 0, 1, 0), 0);
  const int port = static_cast<int>(UDPPort_Get(c.object, ZK_UDPPORT_PROP_LOCAL_PORT, 0, nullptr));
  Udp b;
  b.Open();
  b.Target(port);
  ASSERT_EQ(b.Send("datagram"), 0);
  for (int i = 0; i < 250 && c.events == 0; ++i)
    UDPPort_Do(c.object, ZK_UDPPORT_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  UDPPort_Destroy(c.object);
  ASSERT_EQ(c.events, 1);
  EXPECT_EQ(c.remote, "10.9.8.7");
  EXPECT_EQ(c.data, "datagram");
  EXPECT_EQ(c.source, "127.0.0.1");
}

TEST(UdpPort, AcceptDataOffHoldsDatagramsUntilSwitchedOn) {
  Udp a, b;
  const int port = a.Open();
  b.Open();
  b.Target(port);
  a.Set(ZK_UDPPORT_PROP_ACCEPT_DATA, 0);
  for (const char* text : {"1", "2", "3"}) ASSERT_EQ(b.Send(text), 0);
  for (int i = 0; i < 20; ++i) a.DoEvents();
  EXPECT_EQ(a.Count(ZK_UDPPORT_EVENT_DATA_IN), 0);
  a.Set(ZK_UDPPORT_PROP_ACCEPT_DATA, 1);
  ASSERT_TRUE(a.PumpUntil([&] { return a.Count(ZK_UDPPORT_EVENT_DATA_IN) == 3; }));
  const auto in = a.Of(ZK_UDPPORT_EVENT_DATA_IN);
  EXPECT_EQ(in[0].texts[0] + in[1].texts[0] + in[2].texts[0], "123");
}

TEST(UdpPort, DeactivatingInsideDataInDeliversWhatWaitedThenCloses) {
  Udp a, b;
  const int port = a.Open();
  b.Open();
  b.Target(port);
  a.OnEvent([&](const datagram_test::Event& e) {
    if (e.id != ZK_UDPPORT_EVENT_DATA_IN) return;
    a.Set(ZK_UDPPORT_PROP_ACCEPT_DATA, 1);
    EXPECT_EQ(a.Set(ZK_UDPPORT_PROP_ACTIVE, 0), 0);  // asked again from each event
  });
  for (const char* text : {"a", "b", "c", "d"}) ASSERT_EQ(b.Send(text), 0);
  ASSERT_TRUE(a.PumpUntil([&] { return a.Get(ZK_UDPPORT_PROP_ACTIVE) == 0; }));
  // Every datagram that had arrived by the close was delivered, each once, although every
  // event asked to close again.
  std::string seen;
  for (const auto& e : a.Of(ZK_UDPPORT_EVENT_DATA_IN)) seen += e.texts[0];
  EXPECT_EQ(seen, "abcd");
  EXPECT_EQ(a.Get(ZK_UDPPORT_PROP_ACCEPT_DATA), 1);
}

TEST(UdpPort, DestroyInsideDataInRaisesNothingMore) {
  Udp a, b;
  const int port = a.Open();
  b.Open();
  b.Target(port);
  a.OnEvent([&](const datagram_test::Event& e) {
    if (e.id == ZK_UDPPORT_EVENT_DATA_IN) a.Destroy();
  });
  for (const char* text : {"a", "b", "c"}) ASSERT_EQ(b.Send(text), 0);
  // The object's messages are dispatched by another object's DoEvents on the same thread.
  for (int i = 0; i < 50 && a.alive(); ++i) b.DoEvents();
  ASSERT_FALSE(a.alive());
  for (int i = 0; i < 10; ++i) b.DoEvents();
  EXPECT_EQ(a.Count(ZK_UDPPORT_EVENT_DATA_IN), 1);
  EXPECT_EQ(a.events_after_destroy(), 0);
}

TEST(UdpPort, Ipv6Loopback) {
  Udp a, b;
  for (Udp* u : {&a, &b}) {
    u->Config("UseIPv6=True");
    u->SetText(ZK_UDPPORT_PROP_LOCAL_HOST, "::1");
    if (u->Set(ZK_UDPPORT_PROP_ACTIVE, 1) != 0) GTEST_SKIP() << "no IPv6 loopback here";
  }
  EXPECT_EQ(a.Text(ZK_UDPPORT_PROP_LOCAL_HOST), "::1");
  b.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "::1");
  b.Set(ZK_UDPPORT_PROP_REMOTE_PORT, static_cast<int>(a.Get(ZK_UDPPORT_PROP_LOCAL_PORT)));
  EXPECT_EQ(b.Text(ZK_UDPPORT_PROP_REMOTE_HOST), "::1");
  ASSERT_EQ(b.Send("six"), 0) << b.Error();
  ASSERT_TRUE(a.PumpUntil([&] { return a.Count(ZK_UDPPORT_EVENT_DATA_IN) == 1; }));
  const auto in = a.Of(ZK_UDPPORT_EVENT_DATA_IN)[0];
  EXPECT_EQ(in.texts[0], "six");
  EXPECT_EQ(in.texts[1], "::1");
  EXPECT_EQ(in.numbers[2], b.Get(ZK_UDPPORT_PROP_LOCAL_PORT));
}

TEST(UdpPort, RemoteHostReadsBackAsAnAddress) {
  Udp u;
  EXPECT_EQ(u.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "255.255.255.255"), 0);
  EXPECT_EQ(u.Text(ZK_UDPPORT_PROP_REMOTE_HOST), "255.255.255.255");
  EXPECT_EQ(u.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "localhost"), 0);
  EXPECT_EQ(u.Text(ZK_UDPPORT_PROP_REMOTE_HOST), "127.0.0.1");
  EXPECT_NE(u.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "no-such-host.invalid"), 0);
  EXPECT_EQ(u.Text(ZK_UDPPORT_PROP_REMOTE_HOST), "");
  EXPECT_EQ(u.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, ""), 0);
  EXPECT_EQ(u.Text(ZK_UDPPORT_PROP_REMOTE_HOST), "");
}

}  // namespace
