// The wait step on an engine of its own, without a component.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "framework/library.h"
#include "platform/clock.h"
#include "platform/message_loop.h"
#include "platform/socket.h"
#include "support/test_socket.h"
#include "transport/socket_engine.h"

namespace zentrik {
namespace {

// Engines used without a component: the socket services start as a component's would.
class SocketServices : public ::testing::Environment {
 public:
  // gtest runs SetUp once before the first test and TearDown after the last, so the socket
  // services outlive the engines that the tests create as locals.
  void SetUp() override { StaticInit(StaticKind::kSockets, nullptr); }
  void TearDown() override { StaticDestroy(StaticKind::kSockets); }
};
// Registration has to come before RUN_ALL_TESTS, and initialising a namespace-scope constant does
// it before main. gtest takes ownership of the environment, so nothing here may delete it.
const auto* const kServices = ::testing::AddGlobalTestEnvironment(new SocketServices);

class Engine : public SocketEngine {
 public:
  Engine() { Init(); }
  int handled = 0;
  int writable = 0;  // FD_WRITE notifications
  bool interrupt_on_message = false;

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override {
    // The low 16 bits of lparam carry the socket event. Without the mask, bits set above them
    // would make the comparison fail.
    if (message == platform::kMsgTcpSocket && (lparam & 0xFFFF) == platform::kFdWrite) {
      ++writable;
      return true;
    }
    // Whatever the test does not count goes on to the base class, including the close message that
    // AGoneWindowEndsTheWait relies on.
    if (message != platform::kMsgUser + 1) return SocketEngine::WindowProc(message, wparam, lparam);
    ++handled;
    // This runs while WaitStep is still dispatching, so the interrupt has to end the step that is
    // already under way.
    if (interrupt_on_message) Interrupt();
    return true;
  }
};

TEST(WaitStep, DispatchesQueuedMessagesAndStopsOnAnInterruptFromAHandler) {
  Engine e;
  ASSERT_NE(e.window(), 0u);
  platform::PostToWindow(e.window(), platform::kMsgUser + 1, 0, 0);
  EXPECT_TRUE(e.WaitStep(0, e.window()));
  EXPECT_EQ(e.handled, 1);
  e.interrupt_on_message = true;
  platform::PostToWindow(e.window(), platform::kMsgUser + 1, 0, 0);
  EXPECT_FALSE(e.WaitStep(0, e.window()));
  EXPECT_EQ(e.last_error_text(), "Interrupted.");
  EXPECT_TRUE(e.interrupted());
  // Consumed: the next step goes on.
  EXPECT_TRUE(e.WaitStep(0, e.window()));
}

// The system may take part of a non-blocking send and notify nothing; a sender goes on until
// the system refuses, and the notification follows once the peer has read.
TEST(WaitStep, ASendTheSocketRefusedIsFollowedByAWriteNotificationOnceThereIsRoom) {
  Engine e;
  test::TestSocket listener = test::TestSocket::Listen();
  const platform::SocketHandle s =
      platform::OpenSocket(platform::AddressFamily::kIPv4, platform::SocketType::kStream, 0);
  ASSERT_NE(s, platform::kNoSocket);
  uint32_t loopback = 0;
  ASSERT_TRUE(platform::ParseIPv4("127.0.0.1", &loopback));
  ASSERT_EQ(platform::Connect(s, platform::SocketAddress::IPv4(loopback, listener.port())), 0);
  test::TestSocket peer = listener.Accept();
  // The payload below is 8 MiB against a send buffer of 8192 bytes, and the peer reads nothing
  // until later, so the system has to refuse at some point.
  platform::SetIntOption(s, platform::SocketOption::kSendBuffer, 8192);
  // Connect comes first because selecting events makes a Winsock socket non-blocking, after which
  // a connect would no longer finish within the call.
  ASSERT_EQ(platform::AsyncSelect(s, e.window(), platform::kMsgTcpSocket, platform::kFdWrite), 0);
  // The count is a running total, not an increase. The limit of 200 steps turns a missing
  // notification into a failed assertion instead of a hang.
  auto pump_until_writable = [&](int count) {
    for (int i = 0; i < 200 && e.writable < count; ++i) e.WaitStep(10, e.window());
    return e.writable >= count;
  };
  ASSERT_TRUE(pump_until_writable(1));  // a connected socket may send at once
  const std::string big(8 << 20, 'x');
  long taken = 0;
  int refusal = 0;
  while (static_cast<size_t>(taken) < big.size()) {
    const int n = platform::Send(s, big.data() + taken, big.size() - static_cast<size_t>(taken), 0);
    if (n < 0) {
      // The error code is read before another socket call can replace it. If the system took the
      // whole payload, refusal would stay 0 and the assertion after the loop would fail.
      refusal = platform::LastSocketError();
      break;
    }
    taken += n;
  }
  ASSERT_EQ(refusal, platform::kSockWouldBlock);
  ASSERT_GT(taken, 0);
  peer.SetReceiveTimeout(2000);
  std::string buffer(65536, '\0');
  // Reads exactly what the system accepted, in as many pieces as it takes, so that the send buffer
  // has room again.
  for (long got = 0; got < taken;) {
    const long r = peer.Receive(buffer.data(), buffer.size());
    ASSERT_GT(r, 0);
    got += r;
  }
  EXPECT_TRUE(pump_until_writable(2));
  // One notification belongs to the fresh connection and one to the refusal. The sends that
  // succeeded in between add none.
  EXPECT_EQ(e.writable, 2);
  platform::CloseSocket(s);
}

TEST(WaitStep, AQuitMessageEndsTheWaitAndStaysQueued) {
  // On a thread of its own: the quit message stays in that thread's queue.
  bool ended = false, kept_text = false, still_queued = false;
  std::thread([&] {
    Engine e;
    e.SetErrorText("before");
    platform::PostQuit(3);
    // The results go into locals that are checked after join, which makes the thread's writes
    // visible to the test thread.
    ended = !e.WaitStep(0, e.window());
    kept_text = e.last_error_text() == "before";  // no text of its own
    still_queued = platform::PumpOneMessage() == platform::PumpResult::kQuit;
  }).join();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(kept_text);
  EXPECT_TRUE(still_queued);
}

TEST(WaitStep, DeadlinesNeedATimeoutAndUseAnUnwrappedClock) {
  Engine e;
  EXPECT_EQ(e.ArmDeadline(), 0u);  // Timeout 0 arms nothing
  EXPECT_TRUE(e.WaitStep(0, e.window()));
  e.SetTimeout(1);
  const uint64_t now = platform::TickCount64();
  // The clock is read before arming, so a timeout of 1 second gives a deadline at least 1000 ms
  // past that reading.
  EXPECT_GE(e.ArmDeadline(), now + 1000);
  EXPECT_EQ(e.GetTimeout(), 1);
  EXPECT_TRUE(e.WaitStep(0, e.window()));  // not yet due
}

TEST(WaitStep, ATimeoutTooLongForMillisecondsWaitsAsLongAsItCan) {
  Engine e;
  // 3,000,000 seconds are 3,000,000,000 ms, above the int maximum of 2,147,483,647, so the product
  // has to be clamped rather than wrap to a negative timeout.
  for (const int seconds : {3'000'000, std::numeric_limits<int>::max()}) {
    e.SetTimeout(seconds);
    EXPECT_EQ(e.timeout_ms(), std::numeric_limits<int>::max()) << seconds;
    // The bound is one hour, 3,600,000 ms. The clamped timeout is close to 25 days, so it passes
    // easily, while a wrapped one would not.
    EXPECT_GT(e.ArmDeadline(), platform::TickCount64() + 3600u * 1000u) << seconds;
    EXPECT_TRUE(e.WaitStep(0, e.window())) << seconds;
  }
  e.SetTimeout(-3'000'000);
  EXPECT_EQ(e.timeout_ms(), std::numeric_limits<int>::min());
}

TEST(WaitStep, AGoneWindowEndsTheWait) {
  Engine e;
  platform::PostToWindow(e.window(), platform::kMsgClose, 0, 0);
  EXPECT_FALSE(e.WaitStep(0, e.window()));
  EXPECT_FALSE(platform::WindowExists(e.window()));
}

TEST(SocketEngine, TimeoutInMillisecondsKeepsTheNumber) {
  Engine e;
  ConfigAnswer a;
  e.SetTimeout(30);
  // The switch changes the unit and converts nothing: 30 seconds become 30 milliseconds, not
  // 30,000.
  EXPECT_EQ(e.ConfigCommand("TimeoutInMilliseconds=true", a), 0);
  EXPECT_EQ(e.GetTimeout(), 30);
  EXPECT_EQ(e.timeout_ms(), 30);
  e.ConfigCommand("QOSTrafficType=voice", a);
  EXPECT_EQ(e.qos_traffic_type(), 4);
  // A name without "=" is a query, and its answer arrives in the text of the second argument.
  EXPECT_EQ(e.ConfigCommand("WinsockVersion", a), 0);
  EXPECT_STREQ(a.text, "2.2");
}

TEST(SocketEngine, ResolvesIPv6WithAScope) {
  Engine e;
  platform::SocketAddress a;
  // The number after the percent sign becomes scope_id and stays out of the 16 address bytes;
  // FormatNumeric puts it back.
  ASSERT_EQ(e.ResolveIPv6("fe80::1%4", &a, 0, platform::SocketType::kStream), 0);
  EXPECT_EQ(a.scope_id, 4u);
  EXPECT_EQ(a.bytes[0], 0xfe);
  EXPECT_EQ(a.bytes[15], 1);
  EXPECT_EQ(platform::FormatNumeric(a), "fe80::1%4");
  EXPECT_EQ(e.SetLocalHost("0.0.0.0"), 0);
  EXPECT_EQ(e.local_ipv4(), 0u);
}

}  // namespace
}  // namespace zentrik
