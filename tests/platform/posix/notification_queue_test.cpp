// The stand-in's socket notifications when its message queue has no room: a notification
// counts as given only once it is queued, so the next poll gives one that was refused, and
// gives it once.
#include <gtest/gtest.h>
#include <poll.h>

#include <cstdint>
#include <new>

#include "framework/library.h"
#include "platform/message_loop.h"
#include "platform/socket.h"
#include "support/failing_allocations.h"
#include "support/test_socket.h"

namespace zentrik {
namespace {

using test::g_fail_from_size;
using test::TestSocket;

class SocketServices : public ::testing::Environment {
 public:
  void SetUp() override { StaticInit(StaticKind::kSockets, nullptr); }
  void TearDown() override { StaticDestroy(StaticKind::kSockets); }
};
const auto* const kServices = ::testing::AddGlobalTestEnvironment(new SocketServices);

constexpr unsigned kFiller = platform::kMsgUser + 1;
// The queue grows in blocks of this size (sixteen messages); smaller allocations, the poll's
// own among them, still succeed while these fail.
constexpr size_t kQueueBlock = 512;

// Counts the socket notifications that reach the window.
class Window : public platform::SocketWindowClient {
 public:
  Window() : handle(platform::CreateSocketWindow(this)) {}
  ~Window() override { platform::DestroySocketWindow(handle); }
  bool OnWindowMessage(unsigned message, uintptr_t, intptr_t lparam) override {
    if (message != platform::kMsgTcpSocket) return message == kFiller;
    ++notifications;
    last = static_cast<uintptr_t>(lparam);
    return true;
  }
  platform::WindowHandle handle;
  int notifications = 0;
  uintptr_t last = 0;  // event in the low word, error in the high word
};

// Until it ends, the queue refuses any message that needs a new block.
class QueueWithoutRoom {
 public:
  // Fills the queue up to the end of its current block.
  explicit QueueWithoutRoom(const Window& window) {
    g_fail_from_size = kQueueBlock;
    for (int i = 0; i < 100; ++i) {
      try {
        platform::PostToWindow(window.handle, kFiller, 0, 0);
      } catch (const std::bad_alloc&) {
        return;
      }
    }
    ADD_FAILURE() << "the queue never refused a message";
  }
  ~QueueWithoutRoom() { g_fail_from_size = 0; }
};

platform::SocketAddress Loopback(uint16_t port) {
  uint32_t address = 0;
  platform::ParseIPv4("127.0.0.1", &address);
  return platform::SocketAddress::IPv4(address, port);
}

TEST(NotificationQueue, ANotificationTheFullQueueRefusedComesWithTheNextPollOnce) {
  enum class Kind { kRead, kClose, kAccept, kConnect };
  for (const Kind kind : {Kind::kRead, Kind::kClose, Kind::kAccept, Kind::kConnect}) {
    constexpr const char* kNames[] = {"read", "close", "accept", "connect"};
    SCOPED_TRACE(kNames[static_cast<int>(kind)]);
    Window window;
    ASSERT_NE(window.handle, 0u);
    TestSocket listener = TestSocket::Listen();
    TestSocket peer;
    const platform::SocketHandle s =
        platform::OpenSocket(platform::AddressFamily::kIPv4, platform::SocketType::kStream, 0);
    ASSERT_NE(s, platform::kNoSocket);
    unsigned event = 0;
    short ready = 0;  // what poll reports once the event has happened
    switch (kind) {
      case Kind::kRead:
      case Kind::kClose:
        ASSERT_EQ(platform::Connect(s, Loopback(listener.port())), 0);
        peer = listener.Accept();
        event = kind == Kind::kRead ? platform::kFdRead : platform::kFdClose;
        ASSERT_EQ(platform::AsyncSelect(s, window.handle, platform::kMsgTcpSocket, event), 0);
        if (kind == Kind::kRead) {
          ASSERT_TRUE(peer.SendAll("x"));
          ready = POLLIN;
        } else {
          peer.Close();
          ready = POLLRDHUP;
        }
        break;
      case Kind::kAccept: {
        event = platform::kFdAccept;
        platform::SocketAddress bound;
        ASSERT_EQ(platform::Bind(s, Loopback(0)), 0);
        ASSERT_EQ(platform::Listen(s, 4), 0);
        ASSERT_EQ(platform::AsyncSelect(s, window.handle, platform::kMsgTcpSocket, event), 0);
        ASSERT_EQ(platform::LocalAddress(s, &bound), 0);
        peer = TestSocket::Connect(bound.port);
        ready = POLLIN;
        break;
      }
      case Kind::kConnect:
        event = platform::kFdConnect;
        ASSERT_EQ(platform::AsyncSelect(s, window.handle, platform::kMsgTcpSocket, event), 0);
        ASSERT_EQ(platform::Connect(s, Loopback(listener.port())), platform::kSockWouldBlock);
        ready = POLLOUT;
        break;
    }
    pollfd p{static_cast<int>(s), ready, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    {
      QueueWithoutRoom full(window);
      // The poll behind the look finds the event but cannot queue its notification.
      EXPECT_FALSE(platform::HasQueuedMessage(window.handle, platform::kMsgTcpSocket));
    }
    for (int i = 0; i < 100 && platform::PumpOneMessage() != platform::PumpResult::kEmpty; ++i) {
    }
    EXPECT_EQ(window.notifications, 1);
    EXPECT_EQ(window.last, event) << "with no error";
    platform::CloseSocket(s);
  }
}

}  // namespace
}  // namespace zentrik
