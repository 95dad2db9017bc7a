// SysLog through its public header: one object sends, another receives, over loopback.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/component_harness.h"
#include "udp_peer.h"
#include "zentrik/syslog.h"

namespace zentrik::test {
namespace {

// Tells the harness which arguments hold string pointers. The remainder maps an id raised by
// ZK_WIDE back to its plain id, so both forms get the same answer. In a packet event, 0, 2, 7 and
// 10 are the numbers; in the other events only argument 1 is a text.
bool SysLogTextArg(int id, int index) {
  if (id % ZK_WIDE == ZK_SYSLOG_EVENT_PACKET_IN)
    return index == 1 || (index >= 3 && index <= 6) || index == 8 || index == 9;
  return index == 1;
}

class SysLogTest : public ::testing::Test {
 protected:
  SysLogTest()
      : receiver(ZK_TEST_ENTRY_POINTS(SysLog), SysLogTextArg),
        sender(ZK_TEST_ENTRY_POINTS(SysLog), SysLogTextArg) {
    // Read before the loop sets the property to loopback: this is the name the tests expect as the
    // host part of a sent message.
    host_name = sender.GetText(ZK_SYSLOG_PROP_LOCAL_HOST);
    for (ComponentHarness* h : {&receiver, &sender}) {
      h->SetText(ZK_SYSLOG_PROP_LOCAL_HOST, "127.0.0.1");
      // Port 0 lets the system pick a free port, so the tests don't need 514. The port actually
      // bound can be read only once the object is active, which is why the sender's remote port is
      // set after the loop.
      h->SetInt(ZK_SYSLOG_PROP_LOCAL_PORT, 0);
      EXPECT_EQ(h->SetInt(ZK_SYSLOG_PROP_ACTIVE, 1), 0) << h->LastError();
    }
    sender.SetText(ZK_SYSLOG_PROP_REMOTE_HOST, "127.0.0.1");
    sender.SetInt(ZK_SYSLOG_PROP_REMOTE_PORT, receiver.GetInt(ZK_SYSLOG_PROP_LOCAL_PORT));
  }
  int Send(int facility, int severity, const std::string& message) {
    // The message travels as a pointer in a 64-bit slot, so the string must outlive the call.
    int64_t args[3] = {facility, severity, reinterpret_cast<intptr_t>(message.c_str())};
    int lengths[4] = {0, 0, 0, 0};
    return SysLog_Do(sender.object(), ZK_SYSLOG_METHOD_SEND_PACKET, 3, args, lengths);
  }
  // Here `count` is the total since the fixture began, so a second message is awaited with 2. The
  // result points into the receiver's event list: fetch it again after further events, as the list
  // may have moved. It is null if no packet came.
  const Event* Receive(int count) {
    EXPECT_TRUE(
        receiver.PumpUntil([&] { return receiver.Count(ZK_SYSLOG_EVENT_PACKET_IN) == count; },
                           [&] { receiver.Call(ZK_SYSLOG_METHOD_DO_EVENTS); }));
    return receiver.Last(ZK_SYSLOG_EVENT_PACKET_IN);
  }

  std::string host_name;
  ComponentHarness receiver;
  ComponentHarness sender;
};

TEST(SysLogDefaults, NewObject) {
  ComponentHarness s(ZK_TEST_ENTRY_POINTS(SysLog), SysLogTextArg);
  EXPECT_EQ(s.GetInt(ZK_SYSLOG_PROP_ACTIVE), 0);
  EXPECT_EQ(s.GetInt(ZK_SYSLOG_PROP_LOCAL_PORT), 514);
  EXPECT_EQ(s.GetText(ZK_SYSLOG_PROP_REMOTE_HOST), "255.255.255.255");
  EXPECT_EQ(s.GetInt(ZK_SYSLOG_PROP_REMOTE_PORT), 514);
  EXPECT_EQ(s.Config("UseLocalTime"), "False");
  EXPECT_EQ(s.Config("UseHostname"), "True");
  // The object was never activated, so the send must fail with its own code and text.
  int64_t args[3] = {1, 5, reinterpret_cast<intptr_t>("m")};
  int lengths[4] = {0, 0, 0, 0};
  EXPECT_EQ(SysLog_Do(s.object(), ZK_SYSLOG_METHOD_SEND_PACKET, 3, args, lengths),
            ZK_SYSLOG_ERR_NOT_ACTIVE);
  EXPECT_EQ(s.LastError(), "The control must be Active for this operation.");
}

TEST_F(SysLogTest, SentMessagesArriveSplitIntoTheirParts) {
  ASSERT_EQ(Send(4, 2, "disk on fire"), 0) << sender.LastError();
  const Event* e = Receive(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Int(0), 4);
  EXPECT_EQ(e->Text(1), "Security/authorization");
  EXPECT_EQ(e->Int(2), 2);
  EXPECT_EQ(e->Text(3), "Critical Condition");
  EXPECT_TRUE(
      std::regex_match(e->Text(4), std::regex("[A-Z][a-z]{2} [ 1-3][0-9] \\d\\d:\\d\\d:\\d\\d")))
      << e->Text(4);
  EXPECT_EQ(e->Text(5), host_name);
  EXPECT_EQ(e->Text(6), "disk on fire");
  EXPECT_EQ(e->Int(7), 1);
  // The number in front is facility times eight plus severity: 4 * 8 + 2 = 34.
  EXPECT_EQ(e->Text(8), "<34>" + e->Text(4) + " " + host_name + " disk on fire");
  EXPECT_EQ(e->Text(9), "127.0.0.1");
  EXPECT_EQ(e->Int(10), sender.GetInt(ZK_SYSLOG_PROP_LOCAL_PORT));

  // Without the host name the local address stands in its place.
  EXPECT_EQ(sender.Config("UseHostname=False"), "");
  EXPECT_EQ(sender.Config("UseLocalTime=True"), "");
  // Both values are too large and get masked: 40 & 31 = 8 and 9 & 7 = 1.
  ASSERT_EQ(Send(40, 9, "x"), 0);
  e = Receive(2);
  EXPECT_EQ(e->Int(0), 8);
  EXPECT_EQ(e->Int(2), 1);
  EXPECT_EQ(e->Text(5), "127.0.0.1");
}

TEST_F(SysLogTest, AnyDatagramIsReported) {
  UdpPeer peer;
  // With no <number> in front, the receiver falls back to facility 1 and severity 5, keeps the
  // whole datagram as the message and reports it as not conforming.
  const std::string raw("plain \x01 text");
  ASSERT_EQ(peer.SendTo(receiver.GetInt(ZK_SYSLOG_PROP_LOCAL_PORT), raw), 0);
  const Event* e = Receive(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Int(0), 1);
  EXPECT_EQ(e->Int(2), 5);
  EXPECT_EQ(e->Text(6), raw);
  EXPECT_EQ(e->Int(7), 0);
  EXPECT_EQ(e->Text(8), raw);
  EXPECT_EQ(e->Int(10), peer.port());
}

}  // namespace
}  // namespace zentrik::test
