// The listening secondary connection: port ranges, the one accepted connection, and the
// expected peer.
#include "transfer/secondary_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/message_loop.h"
#include "support/test_socket.h"

namespace zentrik {
namespace {

class Listener : public ListenSocket {
 public:
  Listener() { Init(); }
  int ListenerConnected(int code, std::string_view) override {
    connected.push_back(code);
    return 0;
  }
  int ListenerData(std::string_view bytes, bool) override {
    data += bytes;
    return 0;
  }
  int ListenerError(int code, std::string_view) override {
    errors.push_back(code);
    return 0;
  }
  std::vector<int> connected;
  std::vector<int> errors;
  std::string data;
};

// Dispatches queued messages until `done` holds, within a bound.
template <class Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    if (platform::PumpOneMessage() == platform::PumpResult::kEmpty) platform::WaitForInput(5);
  }
  return done();
}

platform::SocketAddress Loopback(uint8_t last) {
  return platform::SocketAddress::IPv4(static_cast<uint32_t>(127 | (last << 24)),
                                       0);  // network order on a little-endian host
}

TEST(ListenSocketTest, PortZeroLetsTheSystemChoose) {
  Listener l;
  ASSERT_EQ(l.Listen(0), 0);
  EXPECT_NE(l.GetListenPort(), 0);
  EXPECT_EQ(l.listen_port(), l.GetListenPort());
  l.CloseListener();
  EXPECT_EQ(l.GetListenPort(), 0);
}

TEST(ListenSocketTest, ARangeSkipsBusyPortsAndAReversedRangeIsOnePort) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    Listener probe;
    ASSERT_EQ(probe.Listen(0), 0);
    const int first = probe.GetListenPort();
    if (first > 65000) continue;
    Listener second;
    if (second.Listen(static_cast<uint16_t>(first + 1)) != 0) continue;
    Listener third;
    const std::string range = std::to_string(first) + "-" + std::to_string(first + 2);
    if (third.Listen(0, range) != 0) continue;
    // Both busy ports were skipped: no two objects share a port.
    EXPECT_EQ(third.GetListenPort(), first + 2);
    Listener reversed;
    EXPECT_EQ(reversed.Listen(0, std::to_string(first) + "-" + std::to_string(first - 5)), 10048);
    EXPECT_FALSE(reversed.listening());
    EXPECT_EQ(reversed.Listen(0, std::to_string(first + 1) + "-"), 10048);
    return;
  }
  GTEST_SKIP() << "no three neighbouring free ports";
}

TEST(ListenSocketTest, AcceptsOnlyTheExpectedPeerAndThenStopsListening) {
  Listener l;
  ASSERT_EQ(l.Listen(0), 0);
  const uint16_t port = l.GetListenPort();
  l.SetExpectedPeer(Loopback(2));
  test::TestSocket stranger = test::TestSocket::Connect(port);
  ASSERT_TRUE(stranger.valid());
  // The stranger's connection is closed at once and nothing is reported.
  stranger.SetReceiveTimeout(10);
  char c = 0;
  EXPECT_TRUE(PumpUntil([&] { return stranger.Receive(&c, 1) == 0; }));
  EXPECT_TRUE(l.connected.empty());
  EXPECT_TRUE(l.listening());

  l.SetExpectedPeer(Loopback(1));
  test::TestSocket server = test::TestSocket::Connect(port);
  ASSERT_TRUE(server.valid());
  ASSERT_TRUE(PumpUntil([&] { return !l.connected.empty(); }));
  EXPECT_EQ(l.connected, std::vector<int>{0});
  EXPECT_FALSE(l.listening());
  server.SendAll("over the back channel");
  ASSERT_TRUE(PumpUntil([&] { return l.data.size() == 21; }));
  EXPECT_EQ(l.data, "over the back channel");
  EXPECT_TRUE(l.errors.empty());
}

}  // namespace
}  // namespace zentrik
