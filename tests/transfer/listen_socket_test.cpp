// The listening secondary connection: port ranges, busy ports and the expected peer.
#include "transfer/listen_socket.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/library.h"
#include "support/test_socket.h"

namespace zentrik {
namespace {

// Engines used without a component: the socket services start as a component's would.
class SocketServices : public ::testing::Environment {
 public:
  void SetUp() override { StaticInit(StaticKind::kSockets, nullptr); }
  void TearDown() override { StaticDestroy(StaticKind::kSockets); }
};
const auto* const kServices = ::testing::AddGlobalTestEnvironment(new SocketServices);

class CountingListener : public ListenSocket {
 public:
  CountingListener() { Init(); }
  void OnConnected(int code) override { connected += code == 0; }
  void OnError(int, std::string_view) override { ++errors; }
  bool Pump(int steps) {
    for (int i = 0; i < steps && connected == 0; ++i) WaitStep(5, window());
    return connected != 0;
  }
  int connected = 0;
  int errors = 0;
};

TEST(ListenSocket, RangesSkipBusyPortsAndNoPortIsShared) {
  CountingListener first;
  ASSERT_EQ(first.Listen(0, ""), 0);
  const int port = first.GetListenPort();
  ASSERT_GT(port, 0);
  CountingListener second;
  EXPECT_EQ(second.Listen(0, std::to_string(port)), 10048);
  // A second number below the first means the first port alone.
  EXPECT_EQ(second.Listen(0, std::to_string(port) + "-" + std::to_string(port - 5)), 10048);
  EXPECT_FALSE(second.listening());
  if (port < 65500) {
    ASSERT_EQ(second.Listen(0, std::to_string(port) + "-" + std::to_string(port + 30)), 0);
    EXPECT_GT(second.GetListenPort(), port);
  }
}

TEST(ListenSocket, OnlyTheExpectedPeerIsAccepted) {
  CountingListener listener;
  listener.SetExpectedPeer(platform::SocketAddress::IPv4(0x0302010A, 0));  // 10.1.2.3
  ASSERT_EQ(listener.Listen(0, ""), 0);
  const uint16_t port = listener.GetListenPort();
  test::TestSocket stranger = test::TestSocket::Connect(port);
  ASSERT_TRUE(stranger.valid());
  EXPECT_FALSE(listener.Pump(40));
  EXPECT_TRUE(listener.listening());
  EXPECT_EQ(listener.errors, 0);
  // The server's own connection is then accepted.
  listener.SetExpectedPeer(platform::SocketAddress::IPv4(0x0100007F, 0));  // 127.0.0.1
  test::TestSocket server = test::TestSocket::Connect(port);
  EXPECT_TRUE(listener.Pump(400));
  EXPECT_FALSE(listener.listening());
  EXPECT_TRUE(listener.IsConnected());
  // A connection taken with its notifications in place reports no error.
  EXPECT_EQ(listener.errors, 0);
}

}  // namespace
}  // namespace zentrik
