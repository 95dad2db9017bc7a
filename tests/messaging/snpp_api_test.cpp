// SNPP through its public header, with the scripted peer playing the paging server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/property_rows.h"
#include "support/scripted_peer.h"
#include "zentrik/snpp.h"

namespace zentrik::test {
namespace {

bool SnppTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_SNPP_EVENT_CONNECTION_STATUS:
      return index != 1;
    default:
      return index == 1;
  }
}

class SnppTest : public ::testing::Test {
 protected:
  SnppTest() : snpp(ZK_TEST_ENTRY_POINTS(SNPP), SnppTextArg) {
    snpp.SetText(ZK_SNPP_PROP_REMOTE_HOST, "127.0.0.1");
    snpp.SetInt(ZK_SNPP_PROP_TIMEOUT, 10);
  }
  void Serve() {
    peer.Start();
    snpp.SetInt(ZK_SNPP_PROP_REMOTE_PORT, peer.port());
  }
  std::string Config(const std::string& setting) {
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(setting.c_str())), 0};
    int lengths[2] = {0, 0};
    SNPP_Do(snpp.object(), ZK_SNPP_METHOD_CONFIG, 2, values, lengths);
    const auto p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[1]));
    return p ? p : "";
  }
  std::vector<std::string> Trace() {
    std::vector<std::string> out;
    for (const Event& e : snpp.events())
      if (e.id == ZK_SNPP_EVENT_PROTOCOL_TRACE)
        out.push_back(std::to_string(e.Int(0)) + " " + e.Text(1));
    return out;
  }

  ScriptedPeer peer;
  ComponentHarness snpp;
};

TEST_F(SnppTest, Defaults) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(SNPP), SnppTextArg);
  EXPECT_EQ(fresh.GetInt(ZK_SNPP_PROP_REMOTE_PORT), 444);
  EXPECT_EQ(fresh.GetInt(ZK_SNPP_PROP_TIMEOUT), 60);
  EXPECT_EQ(fresh.GetInt(ZK_SNPP_PROP_IDLE), 1);
  EXPECT_EQ(fresh.GetInt(ZK_SNPP_PROP_CONNECTED), 0);
  EXPECT_EQ(fresh.SetText(ZK_SNPP_PROP_LAST_REPLY, "x"), ZK_ERR_UNKNOWN_ID);
  // Disconnect on a closed connection sends nothing.
  EXPECT_EQ(fresh.Call(ZK_SNPP_METHOD_DISCONNECT), 0);
  EXPECT_EQ(fresh.Call(ZK_SNPP_METHOD_SEND_PAGE) != 0, true);
}

TEST_F(SnppTest, EveryRowOfANewObject) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(SNPP), SnppTextArg);
  EXPECT_EQ(RowMismatches(fresh,
                          {
                              {ZK_SNPP_PROP_CALLER_ID, 0, ""},
                              {ZK_SNPP_PROP_COMMAND, 0, ""},
                              {ZK_SNPP_PROP_CONNECTED, 0},
                              {ZK_SNPP_PROP_FIREWALL_AUTO_DETECT, 0},
                              {ZK_SNPP_PROP_FIREWALL_TYPE, 0},
                              {ZK_SNPP_PROP_FIREWALL_HOST, 0, ""},
                              {ZK_SNPP_PROP_FIREWALL_PASSWORD, 0, ""},
                              {ZK_SNPP_PROP_FIREWALL_PORT, 0},
                              {ZK_SNPP_PROP_FIREWALL_USER, 0, ""},
                              {ZK_SNPP_PROP_IDLE, 1},
                              {ZK_SNPP_PROP_LAST_REPLY, 0, ""},
                              {ZK_SNPP_PROP_MESSAGE, 0, ""},
                              {ZK_SNPP_PROP_PAGER_ID, 0, ""},
                              {ZK_SNPP_PROP_REMOTE_HOST, 0, ""},
                              {ZK_SNPP_PROP_REMOTE_PORT, 444},
                              {ZK_SNPP_PROP_TIMEOUT, 60},
                          }),
            "");
  EXPECT_EQ(fresh.Config("LoginId"), "");
  // Method ids outside the table do nothing.
  for (const int id : {0, 1, 9, 10009}) EXPECT_EQ(fresh.Call(id), 0) << id;
  EXPECT_EQ(WritableAmong(fresh, {ZK_SNPP_PROP_IDLE, ZK_SNPP_PROP_LAST_REPLY, 18, 999}), "");
  for (const int id : {ZK_SNPP_PROP_CALLER_ID, ZK_SNPP_PROP_MESSAGE, 999})
    EXPECT_EQ(SNPP_CheckIndex(fresh.object(), id, -1), 0) << id;
  EXPECT_EQ(fresh.SetInt(ZK_SNPP_PROP_FIREWALL_TYPE, 3), 0);
  EXPECT_EQ(fresh.GetInt(ZK_SNPP_PROP_FIREWALL_PORT), 1080);
  EXPECT_EQ(fresh.SetInt(ZK_SNPP_PROP_FIREWALL_TYPE, 9), 0);
  EXPECT_EQ(fresh.GetInt(ZK_SNPP_PROP_FIREWALL_PORT), 0);
}

TEST_F(SnppTest, SendPageConnectsAndPages) {
  peer.Send("220 SNPP ready\r\n")
      .Expect("PAGE 5551234\r\n")
      .Send("250 Pager ID accepted\r\n")
      .Expect("DATA\r\n")
      .Send("354 Begin input\r\n")
      .Expect("..first\r\n..\r\nx.y\r\n.\r\n")
      .Send("250 Message OK\r\n")
      .Expect("SEND\r\n")
      .Send("860 Delivered\r\n")
      .Expect("QUIT\r\n")
      .Send("221 bye\r\n")
      .ExpectClose();
  Serve();
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "5551234");
  // A line of only "." in the text must not end the block.
  snpp.SetText(ZK_SNPP_PROP_MESSAGE, ".first\r\n.\r\nx.y");
  ASSERT_EQ(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), 0) << snpp.LastError();
  EXPECT_EQ(snpp.GetInt(ZK_SNPP_PROP_CONNECTED), 1);
  EXPECT_EQ(snpp.GetText(ZK_SNPP_PROP_LAST_REPLY), "860 Delivered");
  ASSERT_EQ(snpp.Call(ZK_SNPP_METHOD_DISCONNECT), 0) << snpp.LastError();
  EXPECT_EQ(peer.Finish(), "");
  const std::vector<std::string> expected = {"2 Connecting to SNPP server.",
                                             "2 Connected.",
                                             "1 220 SNPP ready",
                                             "0 PAGE 5551234",
                                             "1 250 Pager ID accepted",
                                             "0 DATA",
                                             "1 354 Begin input",
                                             "0 SEND",
                                             "1 860 Delivered",
                                             "0 QUIT",
                                             "1 221 bye",
                                             "2 Disconnected."};
  EXPECT_EQ(Trace(), expected);
}

TEST_F(SnppTest, LoginHidesThePasswordAndHelpLinesAreRead) {
  peer.Send("220 ready\r\n")
      .Expect("LOGI user secret\r\n")
      .Send("250 OK\r\n")
      .Expect("CALL 42\r\n")
      .Send("250 OK\r\n")
      .Expect("HELP\r\n")
      .Send("214 one\r\n214 two\r\n")
      .Send("250 done\r\n")
      .ExpectClose();
  Serve();
  Config("LoginId=user secret");
  EXPECT_EQ(Config("LoginId"), "user secret");
  snpp.SetText(ZK_SNPP_PROP_CALLER_ID, "42");
  ASSERT_EQ(snpp.Call(ZK_SNPP_METHOD_CONNECT), 0) << snpp.LastError();
  // A raw command is one line: one with a break sends nothing, so no reply is read late.
  for (const char* command : {"HELP\r\nQUIT", "HELP\nQUIT", "HELP\r"}) {
    EXPECT_EQ(snpp.SetText(ZK_SNPP_PROP_COMMAND, command), 321) << command;
    EXPECT_EQ(snpp.LastError(), "The argument must not contain CR or LF.");
  }
  ASSERT_EQ(snpp.SetText(ZK_SNPP_PROP_COMMAND, "HELP"), 0) << snpp.LastError();
  EXPECT_EQ(snpp.GetText(ZK_SNPP_PROP_LAST_REPLY), "250 done");
  const std::vector<std::string> trace = Trace();
  EXPECT_EQ(trace[3], "0 LOGI user ********");
  EXPECT_EQ(std::vector<std::string>(trace.end() - 4, trace.end()),
            (std::vector<std::string>{"0 HELP", "1 214 one", "1 214 two", "1 250 done"}));
  // Connected false closes without QUIT.
  EXPECT_EQ(snpp.SetInt(ZK_SNPP_PROP_CONNECTED, 0), 0);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(peer.received().find("QUIT"), std::string::npos);
}

TEST_F(SnppTest, RefusalsEndThePage) {
  peer.Send("220 ready\r\n")
      .Expect("PAGE 1\r\n")
      .Send("550 Unknown pager\r\n")
      .Expect("PAGE 2\r\n")
      .Send("250 OK\r\n")
      .Expect("DATA\r\n")
      .Send("354 go\r\n")
      .Expect("text\r\n.\r\n")
      .Send("554 Message refused\r\n")
      .ExpectClose();
  Serve();
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "1");
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), ZK_SNPP_ERR_PROTOCOL);
  EXPECT_EQ(snpp.LastError(), "550 Unknown pager");
  EXPECT_EQ(snpp.GetText(ZK_SNPP_PROP_LAST_REPLY), "550 Unknown pager");
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "2");
  snpp.SetText(ZK_SNPP_PROP_MESSAGE, "text");
  // A refused message is not followed by SEND.
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), ZK_SNPP_ERR_PROTOCOL);
  EXPECT_EQ(snpp.LastError(), "554 Message refused");
  // A line break in a single-line argument sends nothing.
  for (const char* id : {"3\r\nSEND", "3\n"}) {
    snpp.SetText(ZK_SNPP_PROP_PAGER_ID, id);
    EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), ZK_SNPP_ERR_PROTOCOL);
  }
  // The same for the login and the caller id, which Connect sends on an open connection.
  Config("LoginId=u\r\nSEND");
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_CONNECT), ZK_SNPP_ERR_PROTOCOL);
  Config("LoginId=");
  snpp.SetText(ZK_SNPP_PROP_CALLER_ID, "1\nSEND");
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_CONNECT), ZK_SNPP_ERR_PROTOCOL);
  snpp.SetText(ZK_SNPP_PROP_CALLER_ID, "");
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "");
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), ZK_SNPP_ERR_NO_PAGER_ID);
  EXPECT_EQ(snpp.LastError(), "Please specify a PagerId.");
  snpp.SetInt(ZK_SNPP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SnppTest, ResetRefusedQuitAndFailedConnection) {
  peer.Send("220 ready\r\n").Expect("QUIT\r\n").Send("500 not now\r\n").ExpectClose();
  Serve();
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_CONNECT), 0) << snpp.LastError();
  // Reset empties the texts and leaves the connection alone.
  snpp.SetText(ZK_SNPP_PROP_CALLER_ID, "c");
  snpp.SetText(ZK_SNPP_PROP_MESSAGE, "m");
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "p");
  Config("LoginId=l");
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_RESET), 0);
  EXPECT_EQ(RowMismatches(snpp, {{ZK_SNPP_PROP_CALLER_ID, 0, ""},
                                 {ZK_SNPP_PROP_MESSAGE, 0, ""},
                                 {ZK_SNPP_PROP_PAGER_ID, 0, ""},
                                 {ZK_SNPP_PROP_CONNECTED, 1}}),
            "");
  EXPECT_EQ(Config("LoginId"), "");
  // A refused QUIT is the result, and the connection is closed all the same.
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_DISCONNECT), ZK_SNPP_ERR_PROTOCOL);
  EXPECT_EQ(snpp.LastError(), "500 not now");
  const std::vector<std::string> trace = Trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "2 Forcing disconnection from SNPP server."),
            trace.end());
  EXPECT_EQ(snpp.GetInt(ZK_SNPP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
  // Nothing listens on port 1 of the loopback: the connected hook reports 322.
  snpp.SetInt(ZK_SNPP_PROP_REMOTE_PORT, 1);
  EXPECT_NE(snpp.Call(ZK_SNPP_METHOD_CONNECT), 0);
  const Event* error = snpp.Last(ZK_SNPP_EVENT_ERROR);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Int(0), ZK_SNPP_ERR_CONNECTION);
  EXPECT_EQ(error->Text(1).rfind("Failed to connect: ", 0), 0u) << error->Text(1);
  EXPECT_LE(error->Text(1).size(), 127u);
}

TEST_F(SnppTest, ActionsFromEvents) {
  peer.Send("220 ready\r\n")
      .Expect("PAGE 9\r\n")
      .Send("250 OK\r\n")
      .Expect("DATA\r\n")
      .Expect("QUIT\r\n");
  Serve();
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "9");
  int busy = -1;
  snpp.OnEvent([&](const Event& e) {
    if (e.id != ZK_SNPP_EVENT_PROTOCOL_TRACE || e.Int(0) != 0) return;
    if (e.Text(1) == "PAGE 9") busy = snpp.SetText(ZK_SNPP_PROP_COMMAND, "HELP");
    if (e.Text(1) == "DATA") snpp.Call(ZK_SNPP_METHOD_INTERRUPT);
  });
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(busy, ZK_SNPP_ERR_BUSY);
  EXPECT_EQ(snpp.GetInt(ZK_SNPP_PROP_IDLE), 1);
  // A QUIT left unanswered counts as done, but one cut short by an Interrupt does not.
  snpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_SNPP_EVENT_PROTOCOL_TRACE && e.Text(1) == "QUIT")
      snpp.Call(ZK_SNPP_METHOD_INTERRUPT);
  });
  EXPECT_EQ(snpp.Call(ZK_SNPP_METHOD_DISCONNECT), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(snpp.GetInt(ZK_SNPP_PROP_CONNECTED), 0);
  snpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_SNPP_EVENT_PROTOCOL_TRACE) snpp.Destroy();
  });
  snpp.SetText(ZK_SNPP_PROP_COMMAND, "HELP");
  EXPECT_FALSE(snpp.alive());
  EXPECT_EQ(snpp.events_after_destroy(), 0);
  peer.Finish();
}

}  // namespace
}  // namespace zentrik::test
