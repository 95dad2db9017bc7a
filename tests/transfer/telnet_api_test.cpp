// Telnet through its public header, against the scripted peer.
#include <gtest/gtest.h>

#include <string>

#include "support/component_harness.h"
#include "support/remote_shell_events.h"
#include "support/scripted_peer.h"
#include "zentrik/telnet.h"

namespace zentrik::test {
namespace {

class TelnetTest : public ::testing::Test {
 protected:
  TelnetTest() : client(ZK_TEST_ENTRY_POINTS(Telnet), TelnetTextArg) {}

  int Connect() {
    EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_REMOTE_PORT, peer.port()), 0);
    return client.CallText(ZK_TELNET_METHOD_CONNECT, "127.0.0.1");
  }
  bool PumpUntil(const std::function<bool()>& done) {
    return client.PumpUntil(done, [this] { client.Call(ZK_TELNET_METHOD_DO_EVENTS); });
  }
  std::string Data() {
    std::string out;
    for (const Event& e : client.events())
      if (e.id == ZK_TELNET_EVENT_DATA_IN) out += e.Text(0);
    return out;
  }
  // The events other than the connection's, in order, as a short text.
  std::string Protocol() {
    std::string out;
    for (const Event& e : client.events()) {
      switch (e.id) {
        case ZK_TELNET_EVENT_COMMAND:
          out += "C" + std::to_string(e.Int(0)) + " ";
          break;
        case ZK_TELNET_EVENT_DO:
          out += "DO" + std::to_string(e.Int(0)) + " ";
          break;
        case ZK_TELNET_EVENT_WILL:
          out += "WILL" + std::to_string(e.Int(0)) + " ";
          break;
        case ZK_TELNET_EVENT_SUB_OPTION:
          out += "SB" + std::to_string(e.Text(0).size()) + " ";
          break;
        default:
          break;
      }
    }
    return out;
  }

  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(TelnetTest, SeparatesCommandsOptionsAndSubOptionsFromData) {
  peer.Send(std::string("ab\xFF\xFF"
                        "cd\xFF\xFD\x01\xFF\xF1\xFF\xFA\x18\x01\xFF\xF0"
                        "end",
                        20))
      .Send(std::string("\xFF\xFB", 2))
      .Send(std::string("\x03"
                        "z",
                        2))
      .ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(PumpUntil([&] { return Data().ends_with("z"); }));
  EXPECT_EQ(Data(),
            "ab\xFF"
            "cdendz");
  EXPECT_EQ(Protocol(), "DO1 C241 SB2 WILL3 ");
  const Event* sub = client.Last(ZK_TELNET_EVENT_SUB_OPTION);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Text(0), "\x18\x01");
  EXPECT_EQ(client.Call(ZK_TELNET_METHOD_DISCONNECT), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(TelnetTest, SendsOptionAnswersCommandsAndSubOptionsAsGiven) {
  std::string sub(1500, 'q');
  sub[0] = '\x18';
  sub[1] = '\xFF';  // not doubled
  std::string sent = std::string("\xFF\xFA", 2) + sub.substr(0, 1020) + "\xFF\xF0";
  peer.Expect(std::string("\xFF\xFD\x01", 3))
      .Expect(std::string("\xFF\xFE\x05\xFF\xFB\x03\xFF\xFC\x04\xFF\xF1", 11))
      .Expect(sent)
      .Expect("plain")
      .ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(), 0);
  EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_DO_OPTION, 257), 0);
  EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_DONT_OPTION, 5), 0);
  EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_WILL_OPTION, 3), 0);
  EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_WONT_OPTION, 4), 0);
  EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_COMMAND, 241), 0);
  EXPECT_EQ(client.SetBytes(ZK_TELNET_PROP_SUB_OPTION, sub), 0);
  EXPECT_EQ(client.CallBytes(ZK_TELNET_METHOD_SEND, "plain"), 0);
  EXPECT_EQ(client.Call(ZK_TELNET_METHOD_DISCONNECT), 0);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_DO_OPTION, 1), 10057);
}

TEST_F(TelnetTest, TransparentPassesSequencesAsData) {
  peer.Send(std::string("a\xFF\xFD\x01", 4)).ExpectClose();
  peer.Start();
  EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_TRANSPARENT, 7), 0);
  EXPECT_EQ(client.GetInt(ZK_TELNET_PROP_TRANSPARENT), 1);
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(PumpUntil([&] { return Data().size() == 4; }));
  EXPECT_EQ(Data(), std::string("a\xFF\xFD\x01", 4));
  EXPECT_EQ(client.Count(ZK_TELNET_EVENT_DO), 0);
  client.Call(ZK_TELNET_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(TelnetTest, ANewConnectionStartsWithAnEmptyFilter) {
  // The first connection ends inside a sub-negotiation.
  peer.Send(std::string("\xFF\xFA\x18"
                        "abc",
                        6))
      .Close()
      .Accept()
      .Send("xy")
      .ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(PumpUntil([&] { return client.Count(ZK_TELNET_EVENT_DISCONNECTED) > 0; }));
  ASSERT_EQ(client.CallText(ZK_TELNET_METHOD_CONNECT, "127.0.0.1"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Data() == "xy"; }));
  client.Call(ZK_TELNET_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(TelnetTest, DefaultsAndWriteOnlyProperties) {
  EXPECT_EQ(client.GetInt(ZK_TELNET_PROP_REMOTE_PORT), 23);
  EXPECT_EQ(client.GetInt(ZK_TELNET_PROP_TIMEOUT), 0);
  EXPECT_EQ(client.GetInt(ZK_TELNET_PROP_ACCEPT_DATA), 1);
  EXPECT_EQ(client.GetBytes(ZK_TELNET_PROP_DATA_TO_SEND), "");
  EXPECT_EQ(client.SetInt(ZK_TELNET_PROP_BYTES_SENT, 1), -1);
}

}  // namespace
}  // namespace zentrik::test
