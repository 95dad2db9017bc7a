// The request queue's order and slots: removing a request moves the later ones down, and the
// lowest free slot is taken next. Then the texts a host record gives, and a completion that
// names no queued request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/event_sink.h"
#include "framework/library.h"
#include "netservices/ipinfo/ipinfo_engine.h"
#include "netservices/ipinfo/request_queue.h"
#include "platform/message_loop.h"

namespace {

TEST(IpInfoRequestQueue, RemovalKeepsOrderAndFreesTheSlot) {
  zentrik::ipinfo::RequestQueue q;
  for (int i = 0; i < 3; ++i) {
    const int slot = q.FreeSlot();
    EXPECT_EQ(slot, i);
    q.Append(0x100 + static_cast<unsigned>(i), slot);
  }
  q.RemoveAt(q.Find(0x100));
  EXPECT_EQ(q.count(), 2);
  EXPECT_EQ(q.Find(0x101), 0);
  EXPECT_EQ(q.Find(0x102), 1);
  EXPECT_EQ(q.SlotAt(0), 1);
  EXPECT_EQ(q.SlotAt(1), 2);
  EXPECT_EQ(q.FreeSlot(), 0);
  EXPECT_EQ(q.Find(0x100), -1);
  char* area = q.Area(0);
  EXPECT_EQ(q.Area(0), area);
  // Removing the last one leaves the others as they were.
  q.RemoveAt(1);
  EXPECT_EQ(q.count(), 1);
  EXPECT_EQ(q.Find(0x101), 0);
}

TEST(IpInfoRequestQueue, ACancelledLookupKeepsItsAreaAfterTheCancelAndTheQueue) {
  char* cancelled = nullptr;
  char* dropped = nullptr;
  {
    zentrik::ipinfo::RequestQueue q;
    cancelled = q.Area(q.FreeSlot());
    q.Append(0x200, 0);
    dropped = q.Area(q.FreeSlot());
    q.Append(0x201, 1);
    q.Truncate(1);
    // The slot is free again, but its next request gets an area of its own.
    EXPECT_EQ(q.FreeSlot(), 1);
    EXPECT_NE(q.Area(1), dropped);
    q.Append(0x202, 1);
  }  // the queue goes with 0x200 and 0x202 outstanding
  // The system may still write its answers; the areas stay until their completions arrive.
  std::memset(cancelled, 1, zentrik::platform::kHostEntrySize);
  std::memset(dropped, 1, zentrik::platform::kHostEntrySize);
  for (zentrik::platform::LookupTask task : {0x200, 0x201}) {
    EXPECT_TRUE(zentrik::platform::ForgetCancelledLookup(task)) << task;
    EXPECT_FALSE(zentrik::platform::ForgetCancelledLookup(task)) << task;
  }
  EXPECT_TRUE(zentrik::platform::ForgetCancelledLookup(0x202));
}

TEST(IpInfoHostRecord, OtherAddressesLeaveOutEveryCopyOfTheFirst) {
  auto v4 = [](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return static_cast<uint32_t>(a | (b << 8) | (c << 16) | (static_cast<uint32_t>(d) << 24));
  };
  // Addresses in network order, as the system stores them, on a little-endian machine.
  const std::vector<uint32_t> addresses = {v4(10, 0, 0, 1), v4(10, 0, 0, 2), v4(10, 0, 0, 1)};
  EXPECT_EQ(zentrik::ipinfo::OtherHostAddresses(addresses, "10.0.0.1"), "10.0.0.2");
  EXPECT_EQ(zentrik::ipinfo::OtherHostAddresses({}, ""), "");
}

class Recorder : public zentrik::EventSink {
 public:
  struct Raised {
    int meaning;
    int code;
    std::string text;
  };
  std::vector<Raised> raised;
  int Deliver(int meaning, const zentrik::EventArg* args, int count) override {
    raised.push_back({meaning, count > 0 ? static_cast<int>(args[0].number) : 0,
                      count > 1 ? std::string(args[1].text) : std::string()});
    return 0;
  }
  void EnterCall() override {}
  void LeaveCall() override {}
  bool Destroying() const override { return false; }
};

TEST(IpInfoCompletion, AnAnswerForNoQueuedRequestIsAnErrorEventOnly) {
  zentrik::EnsureLibraryAttached();  // the hidden window's class
  zentrik::ipinfo::IpInfoEngine engine;
  engine.Init();
  ASSERT_NE(engine.window(), 0u);
  Recorder sink;
  engine.set_sink(&sink);
  // Host and service answers alike; the queue is empty, so neither names a request.
  for (unsigned message : {zentrik::platform::kMsgUser + 107, zentrik::platform::kMsgUser + 108})
    ASSERT_TRUE(zentrik::platform::PostToWindow(engine.window(), message, 0xBEEF, 0));
  for (int i = 0; i < 20 && sink.raised.size() < 2; ++i) engine.WaitStep();
  ASSERT_EQ(sink.raised.size(), 2u);
  for (const auto& r : sink.raised) {
    EXPECT_EQ(r.meaning, zentrik::ipinfo::kIpInfoError);
    EXPECT_EQ(r.code, 132);
    EXPECT_EQ(r.text, "Message for unknown request.");
  }
  EXPECT_EQ(engine.pending_requests(), 0);
}

}  // namespace
