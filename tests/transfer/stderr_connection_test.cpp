// When a command ends, a standard-error connection that is already waiting is still taken,
// and the listener never outlives the command.
#include <gtest/gtest.h>

#include "support/test_socket.h"
#include "transfer/listen_socket.h"

namespace zentrik {
namespace {

class QuietListener : public ListenSocket {
 public:
  QuietListener() { Init(); }
  void OnConnected(int code) override { connected += code == 0; }
  void OnError(int, std::string_view) override { ++errors; }
  int connected = 0;
  int errors = 0;
};

TEST(StderrConnectionTest, AWaitingConnectionIsTakenWhenTheCommandEnds) {
  QuietListener listener;
  ASSERT_EQ(listener.Listen(0, ""), 0);
  test::TestSocket server = test::TestSocket::Connect(listener.GetListenPort());
  ASSERT_TRUE(server.valid());
  listener.TakeWaitingConnection();  // no message has been dispatched yet
  EXPECT_EQ(listener.connected, 1);
  EXPECT_TRUE(listener.IsConnected());
  EXPECT_FALSE(listener.listening());
}

TEST(StderrConnectionTest, NothingWaitingOnlyClosesTheListener) {
  QuietListener listener;
  ASSERT_EQ(listener.Listen(0, ""), 0);
  listener.TakeWaitingConnection();
  EXPECT_FALSE(listener.listening());
  EXPECT_EQ(listener.connected, 0);
  EXPECT_EQ(listener.errors, 0);
}

}  // namespace
}  // namespace zentrik
