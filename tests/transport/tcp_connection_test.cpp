// The TCP connection's receive loop on an engine of its own, without a component.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "platform/message_loop.h"
#include "platform/socket.h"
#include "support/scripted_peer.h"
#include "transport/tcp_connection.h"

namespace zentrik {
namespace {

// Counts the bytes delivered and the read notifications that come after the last of them.
class Reader : public TcpConnection {
 public:
  explicit Reader(size_t expected) : expected_(expected) { Init(); }
  size_t received = 0;
  int stale_reads = 0;
  int read_notes = 0;  // read notifications handled
  bool all_in() const { return received == expected_; }

  void OnConnected(int) override {}
  void OnDisconnected(int) override {}
  int OnData(std::string_view bytes, bool) override {
    received += bytes.size();
    return 0;
  }
  void OnError(int, std::string_view) override {}
  void OnReadyToSend() override {}
  void OnStatus(std::string_view, int) override {}

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override {
    if (message == platform::kMsgTcpSocket && (lparam & 0xFFFF) == platform::kFdRead) {
      ++read_notes;
      if (all_in()) ++stale_reads;
    }
    return TcpConnection::WindowProc(message, wparam, lparam);
  }

 private:
  size_t expected_;
};

TEST(TcpConnection, ALargeTransferLeavesNoReadNotificationBehind) {
  // Every read notification that still waits once all the data is in costs a message and a
  // failing read in whatever the thread does next.
  const std::string big(8 << 20, 'x');
  std::promise<void> done;
  std::shared_future<void> finished = done.get_future().share();
  test::ScriptedPeer peer;
  peer.Send(big).Do([finished](test::TestSocket&) { finished.wait(); }).Close();
  peer.Start();
  Reader r(big.size());
  ASSERT_EQ(r.SetMaxLineLength(65536), 0);
  ASSERT_EQ(r.SetRemoteHost("127.0.0.1"), 0);
  ASSERT_EQ(r.SetRemotePort(peer.port()), 0);
  ASSERT_EQ(r.SetConnected(true), 0);
  for (int i = 0; i < 5000 && !r.all_in(); ++i) r.WaitStep();
  EXPECT_TRUE(r.all_in()) << r.received;
  r.DispatchQueued(100000);
  EXPECT_EQ(r.stale_reads, 0);
  done.set_value();
  r.SetConnected(false);
  EXPECT_EQ(peer.Finish(), "");
}

// What comes while a kept connection sits idle, with nobody pumping or with a pump that leaves
// the bytes unread, makes it unusable; bytes that were read and a silent peer do not.
TEST(TcpConnection, AnIdleConnectionIsUsableOnlyWhenNothingWaitsOnIt) {
  enum class Idle { kSilent, kBytes, kClosed, kBytesSeenNotRead, kBytesRead };
  const struct {
    Idle idle;
    bool usable;
  } kCases[] = {{Idle::kSilent, true},
                {Idle::kBytes, false},
                {Idle::kClosed, false},
                {Idle::kBytesSeenNotRead, false},
                {Idle::kBytesRead, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.idle));
    std::atomic<bool> go{false}, acted{false};
    std::promise<void> checked;
    std::shared_future<void> done = checked.get_future().share();
    test::ScriptedPeer peer;
    peer.Do([&go](test::TestSocket&) {
      while (!go) std::this_thread::yield();
    });
    if (c.idle == Idle::kClosed)
      peer.Close();
    else if (c.idle != Idle::kSilent)
      peer.Send("late");
    peer.Do([&acted, done](test::TestSocket&) {
      acted = true;
      done.wait();
    });
    if (c.idle != Idle::kClosed) peer.Close();
    peer.Start();
    Reader r(4);
    ASSERT_EQ(r.SetRemoteHost("127.0.0.1"), 0);
    ASSERT_EQ(r.SetRemotePort(peer.port()), 0);
    ASSERT_EQ(r.SetConnected(true), 0);
    for (int i = 0; i < 5000 && !r.IsConnected(); ++i) r.WaitStep(1, r.window());
    ASSERT_TRUE(r.IsConnected());
    r.DispatchQueued(100);
    r.SetAcceptData(c.idle != Idle::kBytesSeenNotRead);
    go = true;
    while (!acted) std::this_thread::yield();
    if (c.idle == Idle::kBytesSeenNotRead || c.idle == Idle::kBytesRead) {
      for (int i = 0; i < 5000 && r.read_notes == 0; ++i) r.WaitStep(1, r.window());
      ASSERT_EQ(r.read_notes, 1);
      r.DispatchQueued(100);
      EXPECT_EQ(r.received, c.idle == Idle::kBytesRead ? 4u : 0u);
    }
    EXPECT_EQ(r.IdleConnectionUsable(), c.usable);
    checked.set_value();
    r.SetConnected(false);
    EXPECT_EQ(peer.Finish(), "");
  }
}

}  // namespace
}  // namespace zentrik
