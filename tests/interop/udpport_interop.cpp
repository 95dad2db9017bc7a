// UDPPort against a real UDP echo server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "transport/udpport_harness.h"

namespace {

int EchoPort() {
  const char* port = std::getenv("ZENTRIK_INTEROP_UDP_ECHO_PORT");
  return port ? std::atoi(port) : 0;
}

using datagram_test::Udp;

// Unconnected and connected sockets each get their datagrams back, binary and whole, from
// the echo server's address and port.
TEST(UdpEcho, DatagramsComeBackWholeFromTheServer) {
  ASSERT_NE(EchoPort(), 0) << "run through scripts/interop";
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "UseConnection" : "sendto");
    Udp u;
    u.Config(connected ? "UseConnection=True" : "UseConnection=False");
    u.SetText(ZK_UDPPORT_PROP_LOCAL_HOST, "127.0.0.1");
    u.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "127.0.0.1");
    u.Set(ZK_UDPPORT_PROP_REMOTE_PORT, EchoPort());
    ASSERT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 1), 0) << u.Error();
    const std::string datagrams[] = {std::string("one\0two", 7), std::string(4000, 'q'), "x"};
    for (const std::string& d : datagrams) {
      const int before = u.Count(ZK_UDPPORT_EVENT_DATA_IN);
      ASSERT_EQ(u.Send(d), 0) << u.Error();
      // One at a time: the echo server's children may answer in any order.
      ASSERT_TRUE(u.PumpUntil([&] { return u.Count(ZK_UDPPORT_EVENT_DATA_IN) > before; }));
      const auto in = u.Of(ZK_UDPPORT_EVENT_DATA_IN).back();
      EXPECT_EQ(in.texts[0], d);
      EXPECT_EQ(in.texts[1], "127.0.0.1");
      EXPECT_EQ(in.numbers[2], EchoPort());
    }
    EXPECT_EQ(u.Count(ZK_UDPPORT_EVENT_ERROR), 0);
    EXPECT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 0), 0);
  }
}

}  // namespace
