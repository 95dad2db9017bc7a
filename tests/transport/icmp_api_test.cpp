// ICMPPort and Ping through the public interface. The raw-socket cases need the right to open
// a raw socket (root, or CAP_NET_RAW in the test's own network namespace) and are skipped
// without it; on loopback the engine sees its own requests as well as the answers.
#include <gtest/gtest.h>

#include <string>

#include "datagram_harness.h"
#include "zentrik/icmpport.h"
#include "zentrik/ping.h"

namespace {

using datagram_test::Event;

// The letters after each event describe its parameters by position, and that position is the index
// used later: for DataIn's "iibit", numbers[0] is the message type, numbers[1] the code, texts[2]
// the data, numbers[3] the checksum flag and texts[4] the source address. Changing a string here
// changes which indexes the tests below may read.
class Icmp : public datagram_test::Object {
 public:
  Icmp()
      : Object(ZK_TEST_ENTRY_POINTS(ICMPPort),
               {{ZK_ICMPPORT_EVENT_DATA_IN, "iibit"}, {ZK_ICMPPORT_EVENT_ERROR, "it"}},
               ZK_ICMPPORT_METHOD_DO_EVENTS) {}
  // Active towards 127.0.0.1; false when no raw socket may be opened here.
  bool OpenRaw() {
    // The host is stored before activation so that a later Send has a destination; an object
    // without one answers ZK_ERR_INVALID_ADDRESS, as the first test shows.
    SetText(ZK_ICMPPORT_PROP_REMOTE_HOST, "127.0.0.1");
    return Set(ZK_ICMPPORT_PROP_ACTIVE, 1) == 0;
  }
  int Send(const std::string& data) { return Do(ZK_ICMPPORT_METHOD_SEND, {data}); }
};

// Response is laid out as "itti": numbers[0] is the request id, texts[1] the source, texts[2] the
// status and numbers[3] the response time.
class PingObject : public datagram_test::Object {
 public:
  PingObject()
      : Object(ZK_TEST_ENTRY_POINTS(Ping),
               {{ZK_PING_EVENT_ERROR, "it"}, {ZK_PING_EVENT_RESPONSE, "itti"}},
               ZK_PING_METHOD_DO_EVENTS) {}
  int PingHost(const std::string& host) { return Do(ZK_PING_METHOD_PING_HOST, {host}); }
};

// The right is found by trying: a throwaway object is activated and its result returned. It goes
// out of scope before the calling test creates its own.
bool RawSocketsAllowed() {
  Icmp probe;
  return probe.OpenRaw();
}

// This has to be a macro. GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would end the helper and let the test run on.
#define REQUIRE_RAW_SOCKETS() \
  if (!RawSocketsAllowed()) GTEST_SKIP() << "no right to open a raw socket here"

TEST(IcmpPort, NewObjectAndRefusals) {
  Icmp p;
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_ACCEPT_DATA), 1);
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_ACTIVE), 0);
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_DONT_ROUTE), 0);
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_MESSAGE_CODE), 0);
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_MESSAGE_TYPE), 0);
  EXPECT_EQ(p.Text(ZK_ICMPPORT_PROP_REMOTE_HOST), "");
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_TIME_TO_LIVE), 0);
  EXPECT_EQ(p.Config("MaxMessageSize"), "2048");

  // The object is inactive here too, so this also fixes the order of the refusals: a missing
  // address is reported ahead of the missing activation, which shows up once the host is set.
  EXPECT_EQ(p.SetBytes(ZK_ICMPPORT_PROP_OUTGOING_DATA, "x"), ZK_ERR_INVALID_ADDRESS);
  EXPECT_EQ(p.Error(), "The RemoteHost address is invalid.");
  p.SetText(ZK_ICMPPORT_PROP_REMOTE_HOST, "127.0.0.1");
  EXPECT_EQ(p.Send("x"), ZK_ICMPPORT_ERR_NOT_ACTIVE);
  EXPECT_EQ(p.Error(), "ICMPPort must be Active for this operation.");

  // The type is kept as one byte: 264 - 256 = 8.
  p.Set(ZK_ICMPPORT_PROP_MESSAGE_TYPE, 264);
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_MESSAGE_TYPE), 8);
  // A size above the limit is lowered to 65536 rather than refused.
  p.Config("MaxMessageSize=70000");
  EXPECT_EQ(p.Config("MaxMessageSize"), "65536");

  // The system library serves IPv4 only, and takes a time-out of its own.
  p.Set(ZK_ICMPPORT_PROP_ACTIVE, 0);
  // Timeout gets 60 first, so that the 10 read back below can come only from switching to the
  // system library.
  p.Config("Timeout=60");
  p.Config("UseICMPDLL=True");
  EXPECT_EQ(p.Config("Timeout"), "10");
  p.Config("UseIPv6=True");
  EXPECT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 1), ZK_ICMPPORT_ERR_LIBRARY);
  EXPECT_EQ(p.Error(), "IPv6 is not supported when UseICMPDLL is True.");
  // Setting Active to 0 fails the same way, so the conflicting settings are checked whichever
  // value is assigned.
  EXPECT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 0), ZK_ICMPPORT_ERR_LIBRARY);
}

TEST(IcmpPort, EchoOverARawSocket) {
  REQUIRE_RAW_SOCKETS();
  Icmp p;
  ASSERT_TRUE(p.OpenRaw());
  // On a raw socket a second activation is an error, while in system library mode the same call
  // returns 0.
  EXPECT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 1), ZK_ERR_ALREADY_CONNECTED);
  EXPECT_EQ(p.Error(), "ICMPPort is already Active.");
  EXPECT_EQ(p.Set(ZK_ICMPPORT_PROP_TIME_TO_LIVE, 33), 0);
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_TIME_TO_LIVE), 33);
  p.Set(ZK_ICMPPORT_PROP_MESSAGE_TYPE, 8);
  // One byte over the default MaxMessageSize of 2048; the same object sends exactly 2048 bytes at
  // the end of this test.
  EXPECT_EQ(p.Send(std::string(2049, 'x')), ZK_ICMPPORT_ERR_TOO_LONG);
  EXPECT_EQ(p.Error(), "Message can't be longer than MaxMessageSize.");
  // The length 4 is needed because the literal holds a zero byte. Without it the string would end
  // after \x12\x34 and the data would lose two of its nine bytes.
  const std::string data = std::string("\x12\x34\x00\x01", 4) + "hello";
  ASSERT_EQ(p.Send(data), 0) << p.Error();
  // Counts echo replies, type 0, and leaves out the type 8 requests that loopback also delivers.
  // The comparison adds 1 or 0 for each event.
  auto replies = [&] {
    size_t n = 0;
    for (const auto& e : p.Of(ZK_ICMPPORT_EVENT_DATA_IN)) n += e.numbers[0] == 0;
    return n;
  };
  ASSERT_TRUE(p.PumpUntil([&] { return replies() >= 1; }));
  for (const Event& e : p.Of(ZK_ICMPPORT_EVENT_DATA_IN)) {
    EXPECT_EQ(e.numbers[1], 0);  // code
    EXPECT_EQ(e.numbers[3], 1);  // checksum valid
    EXPECT_EQ(e.texts[4], "127.0.0.1");
    // Requests and replies both have to pass the code, checksum and source checks above, but the
    // data is compared just for short replies.
    if (e.numbers[0] == 0 && e.texts[2].size() < 100) {
      EXPECT_EQ(e.texts[2], data);
    }
  }
  // The largest message goes out (its answer, with the IP header, would not fit the buffer).
  EXPECT_EQ(p.Send(std::string(2048, 'y')), 0) << p.Error();
  EXPECT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 0), 0);
  EXPECT_EQ(p.Get(ZK_ICMPPORT_PROP_ACTIVE), 0);
}

TEST(IcmpPort, SystemLibraryDeliversRepliesInsideSend) {
  Icmp p;
  p.Config("UseICMPDLL=True");
  p.SetText(ZK_ICMPPORT_PROP_REMOTE_HOST, "127.0.0.1");
  // The code is kept so that a missing library skips the test while another failure still fails
  // it.
  const int code = p.Set(ZK_ICMPPORT_PROP_ACTIVE, 1);
  if (code == ZK_ICMPPORT_ERR_LIBRARY) GTEST_SKIP() << "no system ICMP library here";
  ASSERT_EQ(code, 0);
  EXPECT_EQ(p.Set(ZK_ICMPPORT_PROP_ACTIVE, 1), 0);  // already open: nothing changes
  const int sent = p.Send("ping data");
  if (sent != 0) GTEST_SKIP() << "the system library cannot send here: " << sent;
  // Nothing is pumped between Send and this line: in this mode the events have already been raised
  // when Send returns.
  const auto in = p.Of(ZK_ICMPPORT_EVENT_DATA_IN);
  ASSERT_GE(in.size(), 1u);
  EXPECT_EQ(in[0].numbers[0], 0);
  EXPECT_EQ(in[0].texts[2], "ping data");
  // The checksum flag is 0 in this mode, whereas messages from the raw socket carry 1.
  EXPECT_EQ(in[0].numbers[3], 0);
  EXPECT_EQ(in[0].texts[4], "127.0.0.1");
}

// Nothing here needs a raw socket, so the test has no guard and runs without special rights.
TEST(Ping, PropertiesAndEmptyHost) {
  PingObject p;
  EXPECT_EQ(p.Get(ZK_PING_PROP_PACKET_SIZE), 64);
  EXPECT_EQ(p.Get(ZK_PING_PROP_TIMEOUT), 60);
  EXPECT_EQ(p.Get(ZK_PING_PROP_MESSAGE_TYPE), 8);
  EXPECT_EQ(p.Get(ZK_PING_PROP_IDLE), 1);
  // Out-of-range sizes are moved to the nearest limit instead of being refused: 3 becomes 8 and
  // 70000 becomes 65515.
  p.Set(ZK_PING_PROP_PACKET_SIZE, 3);
  EXPECT_EQ(p.Get(ZK_PING_PROP_PACKET_SIZE), 8);
  p.Set(ZK_PING_PROP_PACKET_SIZE, 70000);
  EXPECT_EQ(p.Get(ZK_PING_PROP_PACKET_SIZE), 65515);
  // MaxMessageSize has followed the packet size and stands 16 above it: 65515 + 16 = 65531.
  EXPECT_EQ(p.Config("MaxMessageSize"), "65531");
  // An empty host counts as success, yet leaves the object inactive.
  EXPECT_EQ(p.PingHost(""), 0);
  EXPECT_EQ(p.Get(ZK_PING_PROP_ACTIVE), 0);
  // The address has five pairs where six are needed. The refusal must not leave the object Active,
  // which the last check confirms.
  EXPECT_EQ(p.Do(ZK_PING_METHOD_WAKE_ON_LAN, {"127.0.0.1", "00-11-22-33-44"}), ZK_PING_ERR_BAD_MAC);
  EXPECT_EQ(p.Error(), "Bad MAC address.");
  EXPECT_EQ(p.Get(ZK_PING_PROP_ACTIVE), 0);
}

// With the default time-out, which is not 0, PingHost waits for the answer. The Response event and
// the properties can therefore be read straight after the call, and the object is inactive again.
TEST(Ping, SynchronousPingOfLoopback) {
  REQUIRE_RAW_SOCKETS();
  PingObject p;
  ASSERT_EQ(p.PingHost("127.0.0.1"), 0) << p.Error();
  EXPECT_EQ(p.Text(ZK_PING_PROP_RESPONSE_SOURCE), "127.0.0.1");
  EXPECT_EQ(p.Get(ZK_PING_PROP_ACTIVE), 0);
  EXPECT_GE(p.Get(ZK_PING_PROP_RESPONSE_TIME), 0);
  const auto responses = p.Of(ZK_PING_EVENT_RESPONSE);
  // Exactly one, although loopback shows the object its own request as well; a request is not
  // taken for an answer.
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].numbers[0], p.Get(ZK_PING_PROP_REQUEST_ID));
  EXPECT_EQ(responses[0].texts[1], "127.0.0.1");
  EXPECT_EQ(responses[0].texts[2], "OK");
  EXPECT_GE(responses[0].numbers[3], 0);

  // Replies to requests whose payload cannot hold the identifier are ignored: a time-out.
  p.Config("TimeoutInMilliseconds=True");
  // Set after the unit is switched, so the wait that is meant to run out lasts 300 milliseconds.
  p.Set(ZK_PING_PROP_TIMEOUT, 300);
  p.Set(ZK_PING_PROP_PACKET_SIZE, 8);
  EXPECT_EQ(p.PingHost("127.0.0.1"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(p.Error(), "Timeout.");
  // The time of the earlier successful ping does not survive the failed one.
  EXPECT_EQ(p.Get(ZK_PING_PROP_RESPONSE_TIME), 0);
  EXPECT_EQ(p.Get(ZK_PING_PROP_ACTIVE), 0);

  // An Interrupt given while idle ends the next ping.
  p.Set(ZK_PING_PROP_PACKET_SIZE, 64);
  p.Do(ZK_PING_METHOD_INTERRUPT);
  EXPECT_EQ(p.PingHost("127.0.0.1"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(p.Error(), "Interrupted.");
  // The pending interrupt was used up by the ping before, so this one completes.
  EXPECT_EQ(p.PingHost("127.0.0.1"), 0) << p.Error();
}

TEST(Ping, Ipv6SwitchesToIcmpv6EchoForGood) {
  PingObject p;
  p.Config("UseIPv6=True");
  const int code = p.PingHost("::1");
  // Read before the skip below, so the switch from 8 to 128 is checked even where the ping itself
  // fails.
  EXPECT_EQ(p.Get(ZK_PING_PROP_MESSAGE_TYPE), 128);
  // Some systems open no raw ICMPv6 socket; the switch happens all the same.
  if (code != 0) GTEST_SKIP() << "no raw ICMPv6 socket here: " << code;
  EXPECT_EQ(p.Text(ZK_PING_PROP_RESPONSE_SOURCE), "::1");
  ASSERT_EQ(p.Count(ZK_PING_EVENT_RESPONSE), 1);
  EXPECT_EQ(p.Of(ZK_PING_EVENT_RESPONSE)[0].texts[2], "OK");
  // A second ping on the same object must work with the type already switched and leave it at 128.
  EXPECT_EQ(p.PingHost("::1"), 0);
  EXPECT_EQ(p.Get(ZK_PING_PROP_MESSAGE_TYPE), 128);
}

// A time-out of 0 makes PingHost return without waiting. The object then stays Active to receive,
// reports itself idle, and raises Response while events are pumped.
TEST(Ping, AsynchronousAnswersArriveAsEvents) {
  REQUIRE_RAW_SOCKETS();
  PingObject p;
  p.Set(ZK_PING_PROP_TIMEOUT, 0);
  ASSERT_EQ(p.PingHost("127.0.0.1"), 0) << p.Error();
  EXPECT_EQ(p.Get(ZK_PING_PROP_ACTIVE), 1);
  EXPECT_EQ(p.Get(ZK_PING_PROP_IDLE), 1);
  ASSERT_TRUE(p.PumpUntil([&] { return p.Count(ZK_PING_EVENT_RESPONSE) >= 1; }));
  EXPECT_EQ(p.Of(ZK_PING_EVENT_RESPONSE)[0].texts[2], "OK");
  EXPECT_EQ(p.Get(ZK_PING_PROP_ACTIVE), 1);
  // The value is already 0, but assigning it again still ends the activity, so Active drops from 1
  // to 0.
  p.Set(ZK_PING_PROP_TIMEOUT, 0);
  EXPECT_EQ(p.Get(ZK_PING_PROP_ACTIVE), 0);
}

TEST(Ping, WakeOnLanSendsTheSamePacketForEveryNotation) {
  REQUIRE_RAW_SOCKETS();
  // The watcher is opened before the first send, since it can report just what arrives while its
  // socket is open.
  Icmp watcher;
  ASSERT_TRUE(watcher.OpenRaw());
  PingObject p;
  for (const char* mac : {"00-1A-2B-3C-4D-5E", "00:1a:2b:3c:4d:5e", "001A2B3C4D5E"})
    ASSERT_EQ(p.Do(ZK_PING_METHOD_WAKE_ON_LAN, {"127.0.0.1", mac}), 0) << p.Error();
  EXPECT_EQ(p.Get(ZK_PING_PROP_ACTIVE), 0);
  // Each packet is 6 + 16 * 6 = 102 bytes and goes out as an echo request. Filtering on type 8
  // leaves out the replies, which carry the same data back and would double the count.
  auto requests = [&] {
    std::vector<std::string> out;
    for (const auto& e : watcher.Of(ZK_ICMPPORT_EVENT_DATA_IN))
      if (e.numbers[0] == 8 && e.texts[2].size() == 102) out.push_back(e.texts[2]);
    return out;
  };
  ASSERT_TRUE(watcher.PumpUntil([&] { return requests().size() == 3; }));
  const auto packets = requests();
  std::string expected(6, '\xFF');
  // The address begins with a zero byte, so without the length 6 nothing would be appended.
  for (int i = 0; i < 16; ++i) expected += std::string("\x00\x1A\x2B\x3C\x4D\x5E", 6);
  for (const auto& packet : packets) EXPECT_EQ(packet, expected);
}

}  // namespace
