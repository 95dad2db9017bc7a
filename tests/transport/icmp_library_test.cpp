// The system ICMP library mode, with the library played by a replaced function table: how
// reply statuses become messages, replies walked while a handler sends again, and a trace
// whose hops answer, stay silent and reach the destination.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "datagram_harness.h"
#include "platform/optional_libraries.h"
#include "zentrik/icmpport.h"
#include "zentrik/ping.h"
#include "zentrik/traceroute.h"

namespace {

using zentrik::platform::IcmpEchoReply;
using zentrik::platform::IcmpFunctions;
using zentrik::platform::IcmpLibrary;
using zentrik::platform::IcmpRequestOptions;
using zentrik::platform::LibraryHandle;

uint32_t Address(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t bytes[4] = {a, b, c, d};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

// The fake library: replies chosen by the request's time-to-live.
struct FakeLibrary {
  // The state is static because the replaced functions are plain function pointers that receive no
  // object of the test. It therefore outlives each test, and SetUp has to clear it.
  static inline std::map<int, std::vector<IcmpEchoReply>> by_ttl;
  static inline std::vector<IcmpEchoReply> otherwise;
  static inline int sends = 0;
  // SetUp does not reset this count. A test that expects one open handle relies on earlier objects
  // having closed theirs.
  static inline int open_handles = 0;
  // Replies from the request's own address that carry its data back, after the others.
  static inline int echoes = 0;

  // All opens return the same value, so open and closed handles are told apart by the count alone.
  static LibraryHandle Create() {
    ++open_handles;
    return 7;
  }
  static void Close(LibraryHandle) { --open_handles; }
  // Answers at once, without waiting, and returns the number of replies. The time-out arguments
  // are unnamed because nothing here uses them.
  static int SendEcho(LibraryHandle, uint32_t address, std::span<const uint8_t> data,
                      const IcmpRequestOptions& options, uint32_t, uint32_t,
                      std::vector<IcmpEchoReply>* replies, unsigned* error) {
    ++sends;
    // An entry for the TTL replaces the general replies, even when it is an empty list. A TTL
    // without an entry gets a copy of otherwise, which is silence when that is empty.
    const auto it = by_ttl.find(options.ttl);
    *replies = it != by_ttl.end() ? it->second : otherwise;
    // The request's own data is sent back because a ping puts its identifier there, which a test
    // cannot know beforehand.
    for (int i = 0; i < echoes; ++i) {
      IcmpEchoReply r;
      r.address = address;
      r.data.assign(data.begin(), data.end());
      replies->push_back(r);
    }
    // The error is written just when there is no reply, with the same 11010 that the status table
    // below treats as a time-out.
    if (replies->empty()) *error = 11010;
    return static_cast<int>(replies->size());
  }
};

// Swaps the process-wide function table for the fake one during each test. Objects created in a
// test body are destroyed before TearDown runs, so whatever they do at their end still reaches the
// fake.
class LibraryMode : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the assignment below; the other way round, TearDown would restore the fake. It
    // also runs after a failed ASSERT, so the real table comes back in that case too.
    saved_ = IcmpFunctions();
    IcmpFunctions() =
        IcmpLibrary{&FakeLibrary::Create, &FakeLibrary::Close, &FakeLibrary::SendEcho};
    FakeLibrary::by_ttl.clear();
    FakeLibrary::otherwise.clear();
    FakeLibrary::sends = 0;
    FakeLibrary::echoes = 0;
  }
  void TearDown() override { IcmpFunctions() = saved_; }

 private:
  IcmpLibrary saved_;
};

IcmpEchoReply Reply(uint32_t address, uint32_t status, std::string data = {}) {
  IcmpEchoReply r;
  r.address = address;
  r.status = status;
  r.data.assign(data.begin(), data.end());
  return r;
}

// Library mode is chosen in the constructor, so activating the object opens a handle of the fake
// library and no raw socket. Error events are not listed, which leaves DataIn as the event the
// tests count.
class Icmp : public datagram_test::Object {
 public:
  Icmp()
      : Object(ZK_TEST_ENTRY_POINTS(ICMPPort), {{ZK_ICMPPORT_EVENT_DATA_IN, "iibit"}},
               ZK_ICMPPORT_METHOD_DO_EVENTS) {
    Config("UseICMPDLL=True");
    SetText(ZK_ICMPPORT_PROP_REMOTE_HOST, "192.0.2.1");
  }
  int Send(const std::string& data) { return Do(ZK_ICMPPORT_METHOD_SEND, {data}); }
};

TEST_F(LibraryMode, StatusesBecomeTypesAndFailuresNeverLookLikeArrivals) {
  Icmp p;
  ASSERT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 1), 0);
  // The second activation succeeds without opening another handle, which the count of 1 below
  // proves.
  EXPECT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 1), 0);
  EXPECT_EQ(FakeLibrary::open_handles, 1);
  const uint32_t from = Address(192, 0, 2, 1);
  struct Case {
    uint32_t status;
    int result;
    int type;  // -1: no DataIn
  };
  // Each row gives status, result of Send and message type. 11003 and 11005 arrive as type 3,
  // 11013 and 11014 as type 11. 11010 is success without an event, and the last two statuses are
  // returned by Send as its own result.
  const Case cases[] = {
      {0, 0, 0},      {11003, 0, 3},  {11005, 0, 3},      {11013, 0, 11},
      {11014, 0, 11}, {11010, 0, -1}, {11001, 11001, -1}, {11050, 11050, -1},
  };
  for (const Case& c : cases) {
    p.events().clear();
    // The failing rows carry data too, so the absence of an event there comes from the status and
    // not from an empty reply.
    FakeLibrary::otherwise = {Reply(from, c.status, "data")};
    EXPECT_EQ(p.Send("x"), c.result) << c.status;
    if (c.type < 0) {
      EXPECT_TRUE(p.events().empty()) << c.status;
      continue;
    }
    ASSERT_EQ(p.events().size(), 1u) << c.status;
    EXPECT_EQ(p.events()[0].numbers[0], c.type);
    EXPECT_EQ(p.events()[0].texts[2], "data");
    EXPECT_EQ(p.events()[0].texts[4], "192.0.2.1");
  }
  // No reply at all: the time-out is success with no event.
  p.events().clear();
  // The list is now empty, unlike the 11010 row where one reply carried that status; both have to
  // end the same way.
  FakeLibrary::otherwise.clear();
  EXPECT_EQ(p.Send("x"), 0);
  EXPECT_TRUE(p.events().empty());
  EXPECT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 0), 0);
  EXPECT_EQ(FakeLibrary::open_handles, 0);
}

// The outer Send has two replies to deliver, and its handler starts another Send during the first.
// The inner call must not replace the list that the outer one is still walking.
TEST_F(LibraryMode, HandlerThatSendsAgainKeepsTheRepliesStillToCome) {
  Icmp p;
  ASSERT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 1), 0);
  FakeLibrary::otherwise = {Reply(Address(10, 0, 0, 1), 0, "first"),
                            Reply(Address(10, 0, 0, 2), 0, "second")};
  int depth = 0;
  p.OnEvent([&](const datagram_test::Event&) {
    // Just the first event sends again. The inner reply comes through this same handler, and
    // without the counter it would send once more, and so on.
    if (depth++ == 0) {
      FakeLibrary::otherwise = {Reply(Address(10, 0, 0, 9), 0, "inner")};
      p.Send("again");
      // Reads a text property between two events, to show that this disturbs neither the address
      // already reported nor the one still to come.
      p.Text(ZK_ICMPPORT_PROP_REMOTE_HOST);
    }
  });
  ASSERT_EQ(p.Send("x"), 0);
  // Two outer replies and one inner. The order first, inner, second follows from the nested Send
  // finishing before the outer one goes on.
  ASSERT_EQ(p.events().size(), 3u);
  EXPECT_EQ(p.events()[0].texts[2], "first");
  EXPECT_EQ(p.events()[0].texts[4], "10.0.0.1");  // not the RemoteHost read in the handler
  EXPECT_EQ(p.events()[1].texts[2], "inner");
  EXPECT_EQ(p.events()[2].texts[2], "second");
  EXPECT_EQ(p.events()[2].texts[4], "10.0.0.2");
}

TEST_F(LibraryMode, EveryAnswerToAPingIsTimedFromItsSend) {
  datagram_test::Object p(ZK_TEST_ENTRY_POINTS(Ping), {{ZK_PING_EVENT_RESPONSE, "itti"}},
                          ZK_PING_METHOD_DO_EVENTS);
  p.Config("UseICMPDLL=True");
  // Two echoes of one request carry the same identifier, so both must be matched to it.
  FakeLibrary::echoes = 2;  // the answer and a duplicate of it
  ASSERT_EQ(p.Do(ZK_PING_METHOD_PING_HOST, {"192.0.2.1"}), 0) << p.Error();
  const auto responses = p.Of(ZK_PING_EVENT_RESPONSE);
  ASSERT_EQ(responses.size(), 2u);
  for (const auto& r : responses) {
    EXPECT_EQ(r.numbers[0], p.Get(ZK_PING_PROP_REQUEST_ID));
    EXPECT_EQ(r.texts[2], "OK");
    EXPECT_GE(r.numbers[3], 0);
    // The bound rejects a time that was measured from something other than the send, for instance
    // from a start of zero.
    EXPECT_LT(r.numbers[3], 10000);
  }
  EXPECT_GE(p.Get(ZK_PING_PROP_RESPONSE_TIME), 0);
  EXPECT_LT(p.Get(ZK_PING_PROP_RESPONSE_TIME), 10000);
  EXPECT_EQ(p.Text(ZK_PING_PROP_RESPONSE_SOURCE), "192.0.2.1");
}

// The Hop handler pumps events until the host name look-up of that same hop has finished. The
// trace must then notice that nothing is outstanding, though the look-up ended before the handler
// returned.
TEST_F(LibraryMode, LookUpThatCompletesInsideItsOwnHopEventIsKept) {
  datagram_test::Object t(
      ZK_TEST_ENTRY_POINTS(TraceRoute),
      {{ZK_TRACEROUTE_EVENT_HOP, "iti"}, {ZK_TRACEROUTE_EVENT_HOP_RESOLVED, "iit"}},
      ZK_TRACEROUTE_METHOD_DO_EVENTS);
  t.Config("UseICMPDLL=True");
  t.Set(ZK_TRACEROUTE_PROP_RESOLVE_NAMES, 1);
  t.Set(ZK_TRACEROUTE_PROP_TIMEOUT, 5);  // a lost completion would end the trace with 301
  // TTL 1 already reaches the destination, so the trace has one hop, with index 0.
  FakeLibrary::by_ttl[1] = {Reply(Address(127, 0, 0, 1), 0)};
  bool resolved_inside = false;
  t.OnEvent([&](const datagram_test::Event& e) {
    // Other events return at once, so HopResolved, raised inside the pump, does not start a second
    // pump.
    if (e.id != ZK_TRACEROUTE_EVENT_HOP) return;
    resolved_inside = t.PumpUntil([&] { return !t.Of(ZK_TRACEROUTE_EVENT_HOP_RESOLVED).empty(); });
  });
  ASSERT_EQ(t.Do(ZK_TRACEROUTE_METHOD_TRACE_TO, {"127.0.0.1"}), 0) << t.Error();
  EXPECT_TRUE(resolved_inside);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_COUNT), 1);
  const auto resolved = t.Of(ZK_TRACEROUTE_EVENT_HOP_RESOLVED);
  // Exactly one: the completion seen inside the handler is not raised again once it returns.
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_EQ(resolved[0].numbers[0], 0);
  // The name depends on the machine, so the property is compared with the event instead of a fixed
  // text.
  EXPECT_EQ(t.Text(ZK_TRACEROUTE_PROP_HOP_HOST_NAME, 0), resolved[0].texts[2]);
}

TEST_F(LibraryMode, TraceWithRoutersASilentHopAndTheDestination) {
  datagram_test::Object t(ZK_TEST_ENTRY_POINTS(TraceRoute),
                          {{ZK_TRACEROUTE_EVENT_ERROR, "it"}, {ZK_TRACEROUTE_EVENT_HOP, "iti"}},
                          ZK_TRACEROUTE_METHOD_DO_EVENTS);
  t.Config("UseICMPDLL=True");
  t.Config("HopTimeoutInMilliseconds=True");
  // The silent hop is waited for, so its time-out is kept to 50 milliseconds.
  t.Set(ZK_TRACEROUTE_PROP_HOP_TIMEOUT, 50);
  // Status 11013 is the one that arrives as type 11: the router reports that the TTL ran out, and
  // the trace goes on. Status 0 at TTL 4 ends it.
  FakeLibrary::by_ttl[1] = {Reply(Address(10, 0, 0, 1), 11013)};
  // TTL 2: no answer.
  FakeLibrary::by_ttl[3] = {Reply(Address(10, 0, 0, 3), 11013)};
  FakeLibrary::by_ttl[4] = {Reply(Address(192, 0, 2, 1), 0)};
  ASSERT_EQ(t.Do(ZK_TRACEROUTE_METHOD_TRACE_TO, {"192.0.2.1"}), 0) << t.Error();
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_COUNT), 4);
  // One probe for each hop, the silent one included.
  EXPECT_EQ(FakeLibrary::sends, 4);
  // Hops are indexed from 0 while TTLs start at 1, so the empty address at index 1 belongs to TTL
  // 2.
  const char* expected[] = {"10.0.0.1", "", "10.0.0.3", "192.0.2.1"};
  const auto hops = t.Of(ZK_TRACEROUTE_EVENT_HOP);
  ASSERT_EQ(hops.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(hops[static_cast<size_t>(i)].numbers[0], i);
    EXPECT_EQ(hops[static_cast<size_t>(i)].texts[1], expected[i]);
    EXPECT_EQ(t.Text(ZK_TRACEROUTE_PROP_HOP_HOST_ADDRESS, i), expected[i]);
  }
  // A silent hop reports -1 as its time, which keeps it apart from an answer within 0
  // milliseconds.
  EXPECT_EQ(hops[1].numbers[2], -1);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_TIME, 1), -1);
  // The silent hop's Error comes before its Hop event.
  const auto errors = t.Of(ZK_TRACEROUTE_EVENT_ERROR);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].numbers[0], ZK_TRACEROUTE_HOP_TIMED_OUT);
  EXPECT_EQ(errors[0].texts[1], "Hop 1 timed out.");
  // events()[0] is the Hop event of index 0, so the Error at position 1 precedes the Hop event of
  // index 1.
  EXPECT_EQ(t.events()[1].id, ZK_TRACEROUTE_EVENT_ERROR);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_IDLE), 1);

  // The hop limit ends a trace that never arrives.
  t.events().clear();
  // With the table cleared, each TTL gets the same router's answer, and the destination is never
  // reached.
  FakeLibrary::by_ttl.clear();
  FakeLibrary::otherwise = {Reply(Address(10, 0, 0, 1), 11013)};
  t.Set(ZK_TRACEROUTE_PROP_MAX_HOPS, 3);
  // Running into the limit is still success: the call returns 0 with three hops recorded.
  ASSERT_EQ(t.Do(ZK_TRACEROUTE_METHOD_TRACE_TO, {"192.0.2.1"}), 0);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_COUNT), 3);
}

}  // namespace
