// RUViza through its public header, against the scripted peer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

#include "support/component_harness.h"
#include "support/ruviza_events.h"
#include "support/scripted_peer.h"
#include "zentrik/ruviza.h"

namespace zentrik::test {
namespace {

// After a reconnect from an event: the counts of Connected and Disconnected, no Error, and the
// connection that stays up is the second one.
void ExpectTheSecondConnectionUp(ComponentHarness& app, ScriptedPeer& first, ScriptedPeer& second,
                                 int connected) {
  for (int i = 0; i < 10; ++i) app.Call(ZK_RUVIZA_METHOD_DO_EVENTS);
  EXPECT_EQ(app.GetInt(ZK_RUVIZA_PROP_CONNECTED), 1);
  EXPECT_EQ(app.Count(ZK_RUVIZA_EVENT_CONNECTED), connected);
  EXPECT_EQ(app.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 1);
  EXPECT_EQ(app.Count(ZK_RUVIZA_EVENT_ERROR), 0);
  EXPECT_EQ(app.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "hello"), 0) << app.LastError();
  EXPECT_EQ(app.Call(ZK_RUVIZA_METHOD_DISCONNECT), 0);
  EXPECT_EQ(first.Finish(), "");
  EXPECT_EQ(second.Finish(), "");
}

class RUVizaTest : public ::testing::Test {
 protected:
  RUVizaTest() : client(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg) {}

  void DoEvents() { client.Call(ZK_RUVIZA_METHOD_DO_EVENTS); }
  bool PumpUntil(const std::function<bool()>& done) {
    return client.PumpUntil(done, [this] { DoEvents(); });
  }
  bool Connected() { return client.GetInt(ZK_RUVIZA_PROP_CONNECTED) != 0; }
  int Connect(uint16_t port) {
    return client.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", port);
  }
  // Every DataIn text so far, joined with "|", and pieces marked with a trailing "~".
  std::string Data() const {
    std::string out;
    for (const Event& e : const_cast<ComponentHarness&>(client).events()) {
      if (e.id != ZK_RUVIZA_EVENT_DATA_IN) continue;
      if (!out.empty()) out += "|";
      out += e.Text(0) + (e.Int(1) ? "" : "~");
    }
    return out;
  }
  std::string GetLine(int* code) {
    std::string line;
    *code = client.CallAnswer(ZK_RUVIZA_METHOD_GET_LINE, &line);
    return line;
  }

  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(RUVizaTest, ConnectsSendsReceivesAndClosesThroughEvents) {
  peer.Expect("hello\r\n").Send("world\r\n").ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  EXPECT_FALSE(Connected());  // Timeout 0: the connect only starts
  ASSERT_TRUE(PumpUntil([&] { return client.Count(ZK_RUVIZA_EVENT_CONNECTED) > 0; }));
  EXPECT_TRUE(Connected());
  EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "hello"), 0);
  ASSERT_TRUE(PumpUntil([&] { return client.Count(ZK_RUVIZA_EVENT_DATA_IN) > 0; }));
  EXPECT_EQ(Data(), "world\r\n");  // no end-of-line sequence: every read whole
  EXPECT_EQ(client.Call(ZK_RUVIZA_METHOD_DISCONNECT), 0);
  EXPECT_FALSE(Connected());
  EXPECT_EQ(peer.Finish(), "");

  std::vector<std::string> order;
  for (const Event& e : client.events()) {
    if (e.id == ZK_RUVIZA_EVENT_CONNECTION_STATUS)
      order.push_back(e.Text(0) + " " + std::to_string(e.Int(1)) + " " + e.Text(2));
    if (e.id == ZK_RUVIZA_EVENT_CONNECTED || e.id == ZK_RUVIZA_EVENT_DISCONNECTED)
      order.push_back(std::to_string(e.id) + " " + std::to_string(e.Int(0)) + " " + e.Text(1));
  }
  const std::vector<std::string> expected = {"Remote host connection complete. 0 OK", "1 0 OK",
                                             "Remote host disconnected. 0 OK", "4 0 OK"};
  EXPECT_EQ(order, expected);
}

TEST_F(RUVizaTest, EventsAlsoArriveFromTheApplicationsOwnLoop) {
  if (!PumpApplicationMessages()) GTEST_SKIP() << "no application message queue here";
  peer.Send("hi").ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  ASSERT_TRUE(client.PumpUntil([&] { return client.Count(ZK_RUVIZA_EVENT_DATA_IN) > 0; },
                               [] { PumpApplicationMessages(); }));
  EXPECT_EQ(Data(), "hi");
  client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RUVizaTest, EolCutsLinesAndAFullBufferKeepsASplitLineEnd) {
  // Capacity 4: "abc" and CR fill the buffer; the CR must wait for its LF.
  ASSERT_EQ(client.Config("MaxLineLength=4"), "");
  ASSERT_EQ(client.SetBytes(ZK_RUVIZA_PROP_EOL, "\r\n"), 0);
  peer.Send("abc\r").Expect("1").Send("\nxy\r\nlonger-line\r\n").ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  ASSERT_TRUE(PumpUntil([&] { return client.Count(ZK_RUVIZA_EVENT_DATA_IN) > 0; }));
  client.CallBytes(ZK_RUVIZA_METHOD_SEND, "1");
  const std::string expected = "abc~||xy|long~|er-l~|ine~|";
  ASSERT_TRUE(PumpUntil([&] { return Data().size() >= expected.size(); })) << Data();
  EXPECT_EQ(Data(), expected);
  EXPECT_EQ(client.GetBytes(ZK_RUVIZA_PROP_EOL), "\r\n");
  client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RUVizaTest, DataKeptWhileAcceptDataIsOffSurvivesThePeersClose) {
  ASSERT_EQ(client.SetBytes(ZK_RUVIZA_PROP_EOL, "\n"), 0);
  peer.Expect("go").Send("one\ntwo\nthree\n").Close();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  ASSERT_TRUE(PumpUntil([&] { return Connected(); }));
  client.SetInt(ZK_RUVIZA_PROP_ACCEPT_DATA, 0);
  client.CallBytes(ZK_RUVIZA_METHOD_SEND, "go");
  EXPECT_EQ(peer.Finish(), "");
  // The peer has closed; nothing is delivered and the connection waits for the reader.
  for (int i = 0; i < 20; ++i) DoEvents();
  EXPECT_EQ(Data(), "");
  EXPECT_EQ(client.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 0);
  client.SetInt(ZK_RUVIZA_PROP_ACCEPT_DATA, 1);
  ASSERT_TRUE(PumpUntil([&] { return client.Count(ZK_RUVIZA_EVENT_DISCONNECTED) > 0; }));
  EXPECT_EQ(Data(), "one|two|three");
  EXPECT_EQ(client.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 1);
  EXPECT_FALSE(Connected());
}

TEST_F(RUVizaTest, BlockingGetLineReadsEveryLineEvenAfterThePeerCloses) {
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
  peer.Send("first\r\nsecond\r\n").Expect("more\r\n").Send("third\nlast\r\n").Close();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  EXPECT_TRUE(Connected());
  int code = -1;
  EXPECT_EQ(GetLine(&code), "first");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(GetLine(&code), "second");  // already buffered
  EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "more"), 0);
  EXPECT_EQ(GetLine(&code), "third");
  EXPECT_EQ(GetLine(&code), "last");
  EXPECT_EQ(peer.Finish(), "");
  // Nothing more: the wait ends when the peer's close arrives, or at once after it.
  GetLine(&code);
  EXPECT_EQ(code, ZK_ERR_INTERRUPTED);
  EXPECT_FALSE(Connected());
}

TEST_F(RUVizaTest, BlockingGetLineKeepsALineManyBuffersLong) {
  // Capacity 4: the line arrives as some thirty pieces, far beyond what an idle reply keeps.
  ASSERT_EQ(client.Config("MaxLineLength=4"), "");
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
  const std::string line(120, 'x');
  peer.Send(line + "\r\nnext\r\n").ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  int code = -1;
  EXPECT_EQ(GetLine(&code), line);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(GetLine(&code), "next");
  client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RUVizaTest, WaitsEndWithTheirOwnCodes) {
  int code = 0;
  GetLine(&code);
  EXPECT_EQ(code, ZK_ERR_INTERRUPTED);
  EXPECT_EQ(client.LastError(), "GetLine requires a positive Timeout value.");
  EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_FILE, "x"), ZK_ERR_NEEDS_TIMEOUT);

  // A peer that never answers: the line wait times out (milliseconds keep the test short).
  peer.Expect("ping\r\n").ExpectClose();
  peer.Start();
  client.Config("TimeoutInMilliseconds=true");
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 3000);
  ASSERT_EQ(Connect(peer.port()), 0);
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 100);
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_TIMEOUT), 100);
  client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "ping");
  GetLine(&code);
  EXPECT_EQ(code, ZK_ERR_INTERRUPTED);
  EXPECT_EQ(client.LastError(), "Timeout.");
  client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RUVizaTest, AWaitingSendArmsItsOwnDeadline) {
  const std::string big(8 << 20, 'b');  // more than one send takes
  const std::string name = testing::TempDir() + "ruviza_deadline.bin";
  std::ofstream(name, std::ios::binary) << big;
  enum class Way { kSend, kOutgoingData, kSendFile };
  for (const Way way : {Way::kSend, Way::kOutgoingData, Way::kSendFile}) {
    SCOPED_TRACE(static_cast<int>(way));
    ScriptedPeer server;
    ComponentHarness ruviza(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg);
    server.Skip(big.size()).ExpectClose();
    server.Start();
    ruviza.Config("TimeoutInMilliseconds=true");
    ruviza.Config("AbsoluteTimeout=true");
    ruviza.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 1000);
    ASSERT_EQ(ruviza.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", server.port()), 0);
    // The connect's deadline passes while idle; the send measures its own time.
    const auto idle_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
    while (std::chrono::steady_clock::now() < idle_until) ruviza.Call(ZK_RUVIZA_METHOD_DO_EVENTS);
    const int code = way == Way::kSend ? ruviza.CallBytes(ZK_RUVIZA_METHOD_SEND, big)
                     : way == Way::kOutgoingData
                         ? ruviza.SetBytes(ZK_RUVIZA_PROP_OUTGOING_DATA, big)
                         : ruviza.CallText(ZK_RUVIZA_METHOD_SEND_FILE, name);
    EXPECT_EQ(code, 0) << ruviza.LastError();
    ruviza.Call(ZK_RUVIZA_METHOD_DISCONNECT);
    EXPECT_EQ(server.Finish(), "");
  }
  std::remove(name.c_str());
}

TEST_F(RUVizaTest, HostSetUnderAFirewallTypeIsResolvedForADirectConnect) {
  peer.ExpectClose();
  peer.Start();
  client.SetText(ZK_RUVIZA_PROP_REMOTE_HOST, "127.0.0.2");  // resolved at once
  client.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, 1);
  client.SetText(ZK_RUVIZA_PROP_REMOTE_HOST, "127.0.0.1");  // kept as text for the proxy
  client.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, 0);
  client.SetInt(ZK_RUVIZA_PROP_REMOTE_PORT, peer.port());
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 5);
  ASSERT_EQ(client.SetInt(ZK_RUVIZA_PROP_CONNECTED, 1), 0) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_RUVIZA_PROP_REMOTE_HOST), "127.0.0.1");
  client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RUVizaTest, AHandlerThatClosesEndsTheWaitingConnect) {
  peer.ExpectClose();
  peer.Start();
  client.Config("TimeoutInMilliseconds=true");
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 3000);
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_RUVIZA_EVENT_CONNECTED) client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  });
  // The socket is gone: the connect ends at once, not at its time-out, and says why.
  EXPECT_EQ(Connect(peer.port()), 10053);
  EXPECT_EQ(client.LastError(), "[10053] Software caused connection abort");
  EXPECT_FALSE(Connected());
  EXPECT_EQ(client.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 1);
  EXPECT_EQ(peer.Finish(), "");
}

// An application that closes the connection from the event that says the connection (or the
// firewall's) is complete: the close is the last word, with no Connected or Error after it.
TEST_F(RUVizaTest, CloseFromAConnectionCompleteEventIsTheLastWord) {
  struct Case {
    const char* status;
    bool firewall;
    int timeout;
  };
  for (const Case c : {Case{"Remote host connection complete.", false, 0},
                       Case{"Remote host connection complete.", false, 5},
                       Case{"Firewall connection complete.", true, 0},
                       Case{"Firewall connection complete.", true, 5}}) {
    SCOPED_TRACE(std::string(c.status) + " Timeout " + std::to_string(c.timeout));
    ScriptedPeer server;
    server.ExpectClose();
    server.Start();
    ComponentHarness app(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg);
    app.SetInt(ZK_RUVIZA_PROP_TIMEOUT, c.timeout);
    if (c.firewall) {
      app.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, 1);
      app.SetText(ZK_RUVIZA_PROP_FIREWALL_HOST, "127.0.0.1");
      app.SetInt(ZK_RUVIZA_PROP_FIREWALL_PORT, server.port());
    }
    app.OnEvent([&](const Event& e) {
      // Connected = false closes at once in both modes, also while the firewall negotiates.
      if (e.id == ZK_RUVIZA_EVENT_CONNECTION_STATUS && e.Text(0) == c.status)
        app.SetInt(ZK_RUVIZA_PROP_CONNECTED, 0);
    });
    const int code = c.firewall
                         ? app.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "target.example", 25)
                         : app.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", server.port());
    if (c.timeout) {
      EXPECT_EQ(code, 10053);
      EXPECT_EQ(app.LastError(), "[10053] Software caused connection abort");
    } else {
      EXPECT_EQ(code, 0);
      app.PumpUntil([&] { return app.Count(ZK_RUVIZA_EVENT_DISCONNECTED) > 0; },
                    [&] { app.Call(ZK_RUVIZA_METHOD_DO_EVENTS); });
    }
    for (int i = 0; i < 10; ++i) app.Call(ZK_RUVIZA_METHOD_DO_EVENTS);
    EXPECT_EQ(app.GetInt(ZK_RUVIZA_PROP_CONNECTED), 0);
    EXPECT_EQ(app.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 1);
    EXPECT_EQ(app.Count(ZK_RUVIZA_EVENT_CONNECTED), 0);
    EXPECT_EQ(app.Count(ZK_RUVIZA_EVENT_ERROR), 0);
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(server.received(), "");  // nor was anything asked of the firewall
  }
}

// Closing and connecting anew from the connection-complete event: the closed connection
// raises no Connected, the new one exactly one, and the waiting connect gives what the new
// one gave.
TEST_F(RUVizaTest, AReconnectFromTheConnectionCompleteEventConnectsOnce) {
  for (const int timeout : {0, 5}) {
    SCOPED_TRACE("Timeout " + std::to_string(timeout));
    ScriptedPeer first;
    first.ExpectClose();
    first.Start();
    ScriptedPeer second;
    second.Expect("hello\r\n").ExpectClose();
    second.Start();
    ComponentHarness app(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg);
    app.SetInt(ZK_RUVIZA_PROP_TIMEOUT, timeout);
    bool reconnected = false;
    app.OnEvent([&](const Event& e) {
      if (e.id != ZK_RUVIZA_EVENT_CONNECTION_STATUS ||
          e.Text(0) != "Remote host connection complete." || std::exchange(reconnected, true))
        return;
      app.SetInt(ZK_RUVIZA_PROP_CONNECTED, 0);
      app.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", second.port());
    });
    ASSERT_EQ(app.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", first.port()), 0)
        << app.LastError();
    if (timeout == 0) {
      app.PumpUntil([&] { return app.Count(ZK_RUVIZA_EVENT_CONNECTED) > 0; },
                    [&] { app.Call(ZK_RUVIZA_METHOD_DO_EVENTS); });
    }
    ExpectTheSecondConnectionUp(app, first, second, 1);
  }
}

// Connecting anew from the events that report a close, whoever closed: the new connection
// comes up as if the application had connected from outside any event.
TEST_F(RUVizaTest, AReconnectFromTheEventsOfACloseConnectsAnew) {
  for (const bool from_status : {true, false})
    for (const bool peer_closes : {false, true})
      for (const int timeout : {0, 5}) {
        SCOPED_TRACE(std::string(from_status ? "status" : "Disconnected") +
                     (peer_closes ? ", peer closes" : ", application closes") + ", Timeout " +
                     std::to_string(timeout));
        ScriptedPeer first;
        if (peer_closes) {
          first.Close();
        } else {
          first.ExpectClose();
        }
        first.Start();
        ScriptedPeer second;
        second.Expect("hello\r\n").ExpectClose();
        second.Start();
        ComponentHarness app(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg);
        app.SetInt(ZK_RUVIZA_PROP_TIMEOUT, timeout);
        int reconnect = -1;
        app.OnEvent([&](const Event& e) {
          const bool trigger = from_status ? e.id == ZK_RUVIZA_EVENT_CONNECTION_STATUS &&
                                                 e.Text(0) == "Remote host disconnected."
                                           : e.id == ZK_RUVIZA_EVENT_DISCONNECTED;
          if (!trigger || reconnect != -1) return;
          reconnect = app.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", second.port());
        });
        ASSERT_EQ(app.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", first.port()), 0)
            << app.LastError();
        app.PumpUntil([&] { return app.Count(ZK_RUVIZA_EVENT_CONNECTED) > 0; },
                      [&] { app.Call(ZK_RUVIZA_METHOD_DO_EVENTS); });
        if (!peer_closes) {
          EXPECT_EQ(app.Call(ZK_RUVIZA_METHOD_DISCONNECT), 0) << app.LastError();
        }
        app.PumpUntil([&] { return app.Count(ZK_RUVIZA_EVENT_CONNECTED) > 1; },
                      [&] { app.Call(ZK_RUVIZA_METHOD_DO_EVENTS); });
        EXPECT_EQ(reconnect, 0) << app.LastError();
        ExpectTheSecondConnectionUp(app, first, second, 2);
      }
}

// The same through a firewall: the negotiation runs once, over the new connection only.
TEST_F(RUVizaTest, AReconnectFromTheFirewallCompleteEventNegotiatesOnce) {
  for (const int timeout : {0, 5}) {
    SCOPED_TRACE("Timeout " + std::to_string(timeout));
    ScriptedPeer first;
    first.ExpectClose();
    first.Start();
    ScriptedPeer second;
    second.Expect("CONNECT target.example:25 HTTP/1.0\r\n\r\n")
        .Send("HTTP/1.0 200 Connection established\r\n\r\n")
        .Expect("hello\r\n")
        .ExpectClose();
    second.Start();
    ComponentHarness app(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg);
    app.SetInt(ZK_RUVIZA_PROP_TIMEOUT, timeout);
    app.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, 1);
    app.SetText(ZK_RUVIZA_PROP_FIREWALL_HOST, "127.0.0.1");
    app.SetInt(ZK_RUVIZA_PROP_FIREWALL_PORT, first.port());
    bool reconnected = false;
    app.OnEvent([&](const Event& e) {
      if (e.id != ZK_RUVIZA_EVENT_CONNECTION_STATUS ||
          e.Text(0) != "Firewall connection complete." || std::exchange(reconnected, true))
        return;
      app.SetInt(ZK_RUVIZA_PROP_CONNECTED, 0);
      app.SetInt(ZK_RUVIZA_PROP_FIREWALL_PORT, second.port());
      app.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "target.example", 25);
    });
    EXPECT_EQ(app.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "target.example", 25), 0)
        << app.LastError();
    app.PumpUntil([&] { return app.Count(ZK_RUVIZA_EVENT_CONNECTED) > 0; },
                  [&] { app.Call(ZK_RUVIZA_METHOD_DO_EVENTS); });
    ExpectTheSecondConnectionUp(app, first, second, 1);
    EXPECT_EQ(first.received(), "");  // nor was anything asked of the first firewall
  }
}

TEST_F(RUVizaTest, InterruptFromAnEventEndsTheRunningWait) {
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
  peer.Send("line\r\n").ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_RUVIZA_EVENT_DATA_IN) client.Call(ZK_RUVIZA_METHOD_INTERRUPT);
  });
  int code = 0;
  GetLine(&code);
  EXPECT_EQ(code, ZK_ERR_INTERRUPTED);
  EXPECT_EQ(client.LastError(), "Interrupted.");
  client.OnEvent(nullptr);
  // An interrupt given before a blocking call does not end it.
  client.Call(ZK_RUVIZA_METHOD_INTERRUPT);
  EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "x"), 0);
  client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RUVizaTest, ConnectToANonListeningPortReportsTheRefusal) {
  uint16_t port;
  {
    TestSocket probe = TestSocket::Listen();
    port = probe.port();
  }
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
  const int code = Connect(port);
  EXPECT_EQ(code, 10061);
  ASSERT_NE(client.Last(ZK_RUVIZA_EVENT_CONNECTED), nullptr);
  EXPECT_EQ(client.Last(ZK_RUVIZA_EVENT_CONNECTED)->Int(0), 10061);
  EXPECT_FALSE(Connected());
}

TEST_F(RUVizaTest, SettingsAndRefusedChanges) {
  EXPECT_EQ(client.Config("SocketHandle"), "-1");
  EXPECT_EQ(client.Config("MaxLineLength=0"), "");
  EXPECT_EQ(client.LastErrorCode(), ZK_ERR_INVALID_ARGUMENT);
  client.Config("MaxLineLength=70000");
  EXPECT_EQ(client.Config("MaxLineLength"), "65536");
  client.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, 2);
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_FIREWALL_PORT), 1080);
  client.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, 0);
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_FIREWALL_PORT), 0);
  client.SetText(ZK_RUVIZA_PROP_FIREWALL_USER, std::string(300, 'u'));
  EXPECT_EQ(client.GetText(ZK_RUVIZA_PROP_FIREWALL_USER).size(), 255u);
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_OUTGOING_DATA), 0);
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 30);
  client.Config("TimeoutInMilliseconds=true");
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_TIMEOUT), 30);

  peer.ExpectClose();
  peer.Start();
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 5000);
  ASSERT_EQ(Connect(peer.port()), 0);
  EXPECT_NE(client.Config("SocketHandle"), "-1");
  EXPECT_EQ(client.SetText(ZK_RUVIZA_PROP_REMOTE_HOST, "127.0.0.2"), ZK_ERR_CHANGE_REMOTE_HOST);
  EXPECT_EQ(client.SetInt(ZK_RUVIZA_PROP_REMOTE_PORT, 1), ZK_ERR_CHANGE_REMOTE_PORT);
  EXPECT_EQ(client.Config("MaxLineLength=10"), "");
  EXPECT_EQ(client.LastErrorCode(), ZK_ERR_CHANGE_LINE_LENGTH);
  EXPECT_EQ(client.GetText(ZK_RUVIZA_PROP_REMOTE_HOST), "127.0.0.1");
  EXPECT_EQ(client.GetText(ZK_RUVIZA_PROP_LOCAL_HOST), "127.0.0.1");
  EXPECT_NE(client.GetInt(ZK_RUVIZA_PROP_LOCAL_PORT), 0);
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 0);
  EXPECT_EQ(client.SetInt(ZK_RUVIZA_PROP_CONNECTED, 1), ZK_ERR_ALREADY_CONNECTED);
  client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
}

// A firewall host that cannot be found is reported with its own code's text, whatever failed
// before it, through the property and through Config alike.
TEST_F(RUVizaTest, AnUnknownFirewallHostIsReportedWithItsOwnText) {
  for (const bool config : {false, true}) {
    SCOPED_TRACE(config ? "Config" : "property");
    client.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, 2);
    client.SetText(ZK_RUVIZA_PROP_FIREWALL_HOST, "127.0.0.1");
    client.SetInt(ZK_RUVIZA_PROP_FIREWALL_PORT, 0);
    ASSERT_EQ(client.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "target.example", 25), 116);
    ASSERT_EQ(client.LastError(), "The FirewallPort is invalid (0).");
    int code = 0;
    if (config) {
      client.Config("FirewallHost=no-such-host.invalid");
      code = client.LastErrorCode();
    } else {
      code = client.SetText(ZK_RUVIZA_PROP_FIREWALL_HOST, "no-such-host.invalid");
    }
    EXPECT_GE(code, 11001);
    EXPECT_LE(code, 11004);
    EXPECT_EQ(client.LastErrorCode(), code);
    EXPECT_EQ(client.LastError().rfind("[" + std::to_string(code) + "] ", 0), 0u)
        << client.LastError();
    EXPECT_EQ(client.GetText(ZK_RUVIZA_PROP_FIREWALL_HOST), "");
  }
}

#ifdef _WIN32
TEST_F(RUVizaTest, TheSocketWindowClassKeepsTwelveBytesAWindow) {
  // The first eight hold the engine that owns the window.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA("zentrik.dll"), "__zkr_socket_wnd__", &wc));
  EXPECT_EQ(wc.cbWndExtra, 12);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.style & CS_GLOBALCLASS, static_cast<UINT>(CS_GLOBALCLASS));
}
#endif

TEST_F(RUVizaTest, SendFileSendsTheWholeFileAndCountsIt) {
  const std::string name = ::testing::TempDir() + "ruviza_send_file.bin";
  std::string contents;
  for (int i = 0; i < 40000; ++i) contents += static_cast<char>('a' + i % 26);
  std::ofstream(name, std::ios::binary) << contents;
  peer.Expect(contents).ExpectClose();
  peer.Start();
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
  ASSERT_EQ(Connect(peer.port()), 0);
  EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_FILE, ""), 3);
  EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_FILE, name + ".missing"), 3);
  EXPECT_EQ(client.LastError(), "Cannot open file for reading.");
  EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_FILE, name), 0);
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_BYTES_SENT), 40000);
  client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  EXPECT_EQ(peer.Finish(), "");
  std::remove(name.c_str());
}

// Closing, sending, interrupting and destroying from inside each event.
enum class Action { kDisconnect, kSend, kInterrupt, kDestroy };

struct InsideEventCase {
  int event;
  Action action;
};

class RUVizaInsideEventTest : public RUVizaTest,
                              public ::testing::WithParamInterface<InsideEventCase> {};

TEST_P(RUVizaInsideEventTest, ActsCleanly) {
  const InsideEventCase c = GetParam();
  client.SetBytes(ZK_RUVIZA_PROP_EOL, "\n");
  peer.Send("a\nb\nc\n").Echo();
  peer.Start();
  bool acted = false;
  client.OnEvent([&](const Event& e) {
    if (acted || e.id != c.event) return;
    acted = true;
    switch (c.action) {
      case Action::kDisconnect:
        client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
        break;
      case Action::kSend:
        client.CallBytes(ZK_RUVIZA_METHOD_SEND, "x\n");
        break;
      case Action::kInterrupt:
        client.Call(ZK_RUVIZA_METHOD_INTERRUPT);
        break;
      case Action::kDestroy:
        client.Destroy();
        break;
    }
  });
  ASSERT_EQ(Connect(peer.port()), 0);
  const auto finished = [&] {
    return !client.alive() || client.Count(ZK_RUVIZA_EVENT_DISCONNECTED) > 0 ||
           ((acted || c.event == ZK_RUVIZA_EVENT_DISCONNECTED) &&
            Data().find("c") != std::string::npos);
  };
  PumpUntil(finished);
  if (client.alive() && client.Count(ZK_RUVIZA_EVENT_DISCONNECTED) == 0)
    client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  if (client.alive()) {
    EXPECT_LE(client.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 1);
    // Every line is delivered once, whatever the handler did.
    const std::string data = Data();
    if (c.action != Action::kDisconnect) {
      EXPECT_EQ(data.substr(0, 5), "a|b|c");
    }
  }
  client.Destroy();
  EXPECT_EQ(client.events_after_destroy(), 0);
  EXPECT_EQ(peer.Finish(), "");
}

std::vector<InsideEventCase> AllInsideEventCases() {
  std::vector<InsideEventCase> cases;
  for (int event :
       {ZK_RUVIZA_EVENT_CONNECTED, ZK_RUVIZA_EVENT_CONNECTION_STATUS, ZK_RUVIZA_EVENT_DATA_IN,
        ZK_RUVIZA_EVENT_READY_TO_SEND, ZK_RUVIZA_EVENT_DISCONNECTED})
    for (Action a : {Action::kDisconnect, Action::kSend, Action::kInterrupt, Action::kDestroy})
      cases.push_back({event, a});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEventAndAction, RUVizaInsideEventTest,
                         ::testing::ValuesIn(AllInsideEventCases()));

TEST_F(RUVizaTest, DestroyInsideDataInDuringABlockingWaitEndsIt) {
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
  peer.Send("line\r\n").ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_RUVIZA_EVENT_DATA_IN) client.Destroy();
  });
  int64_t values[1] = {0};
  int lengths[2] = {0, 0};
  zk_object* object = client.object();
  EXPECT_EQ(RUViza_Do(object, ZK_RUVIZA_METHOD_GET_LINE, 1, values, lengths), ZK_ERR_INTERRUPTED);
  EXPECT_FALSE(client.alive());
  EXPECT_EQ(client.events_after_destroy(), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RUVizaTest, DisconnectInsideDataInOfABlockingObjectDoesNotHang) {
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
  client.SetBytes(ZK_RUVIZA_PROP_EOL, "\n");
  peer.Send("x\ny\n").ExpectClose();
  peer.Start();
  int disconnect_result = -1;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_RUVIZA_EVENT_DATA_IN && disconnect_result == -1)
      disconnect_result = client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
  });
  ASSERT_EQ(Connect(peer.port()), 0);
  ASSERT_TRUE(PumpUntil([&] { return client.Count(ZK_RUVIZA_EVENT_DISCONNECTED) > 0; }));
  EXPECT_EQ(disconnect_result, 0);
  EXPECT_EQ(Data(), "x|y");  // the close waited for the running delivery
  EXPECT_EQ(client.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 1);
  EXPECT_EQ(peer.Finish(), "");
}

// A close asked for inside the receive loop happens however the loop ends: also when the
// same handler stops the delivery, so that no line after the first is delivered.
TEST_F(RUVizaTest, CloseAskedForInDataInHappensWhenTheHandlerStopsTheDelivery) {
  struct Case {
    const char* name;
    std::function<void(ComponentHarness&)> stop;
  };
  const Case cases[] = {
      {"AcceptData off", [](ComponentHarness& c) { c.SetInt(ZK_RUVIZA_PROP_ACCEPT_DATA, 0); }},
      {"Interrupt", [](ComponentHarness& c) { c.Call(ZK_RUVIZA_METHOD_INTERRUPT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPeer server;
    ComponentHarness ruviza(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg);
    ruviza.SetBytes(ZK_RUVIZA_PROP_EOL, "\n");
    server.Send("a\nb\nc\n").ExpectClose();
    server.Start();
    int lines = 0;
    ruviza.OnEvent([&](const Event& e) {
      if (e.id != ZK_RUVIZA_EVENT_DATA_IN || lines++ > 0) return;
      ruviza.Call(ZK_RUVIZA_METHOD_DISCONNECT);
      c.stop(ruviza);
    });
    ASSERT_EQ(ruviza.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", server.port()), 0);
    const auto pump = [&] { ruviza.Call(ZK_RUVIZA_METHOD_DO_EVENTS); };
    ASSERT_TRUE(
        ruviza.PumpUntil([&] { return ruviza.Count(ZK_RUVIZA_EVENT_DISCONNECTED) > 0; }, pump));
    for (int i = 0; i < 10; ++i) pump();
    EXPECT_EQ(ruviza.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 1);
    EXPECT_EQ(ruviza.GetInt(ZK_RUVIZA_PROP_CONNECTED), 0);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(server.Finish(), "");  // the peer saw the close
  }
}

// The application's own Disconnect delivers what waits first; a handler that asks to close
// again during that drain adds nothing, and starts no drain inside it.
TEST_F(RUVizaTest, DisconnectFromDataInDuringTheDrainOfADisconnectIsOnlyNoted) {
  client.SetBytes(ZK_RUVIZA_PROP_EOL, "\n");
  std::string lines, expected;
  for (int i = 0; i < 50; ++i) {
    lines += "line" + std::to_string(i) + "\n";
    expected += (i ? "|line" : "line") + std::to_string(i);
  }
  std::atomic<bool> sent{false};
  peer.Expect("go").Send(lines).Do([&](TestSocket&) { sent = true; }).ExpectClose();
  peer.Start();
  ASSERT_EQ(Connect(peer.port()), 0);
  ASSERT_TRUE(PumpUntil([&] { return Connected(); }));
  client.SetInt(ZK_RUVIZA_PROP_ACCEPT_DATA, 0);  // the lines wait in the socket
  client.CallBytes(ZK_RUVIZA_METHOD_SEND, "go");
  ASSERT_TRUE(PumpUntil([&] { return sent.load(); }));
  for (int i = 0; i < 5; ++i) DoEvents();
  int inside = 0;
  bool nested = false;
  client.OnEvent([&](const Event& e) {
    if (e.id != ZK_RUVIZA_EVENT_DATA_IN) return;
    nested = nested || inside > 0;
    ++inside;
    client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
    --inside;
  });
  client.SetInt(ZK_RUVIZA_PROP_ACCEPT_DATA, 1);
  EXPECT_EQ(client.Call(ZK_RUVIZA_METHOD_DISCONNECT), 0);
  EXPECT_FALSE(nested);
  EXPECT_EQ(Data(), expected);
  EXPECT_EQ(client.Count(ZK_RUVIZA_EVENT_DISCONNECTED), 1);
  EXPECT_FALSE(Connected());
  EXPECT_EQ(peer.Finish(), "");
}

// A handler that waits on its own loop dispatches the notification of data that the running
// delivery has not read yet; that data must still arrive.
TEST_F(RUVizaTest, DataAnnouncedWhileAHandlerPumpsIsStillRead) {
  std::atomic<bool> second_sent{false};
  peer.Send("first")
      .Expect("go\r\n")
      .Send("second")
      .Do([&](TestSocket&) { second_sent = true; })
      .ExpectClose();
  peer.Start();
  bool pumped = false;
  client.OnEvent([&](const Event& e) {
    if (e.id != ZK_RUVIZA_EVENT_DATA_IN || pumped) return;
    pumped = true;
    client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "go");
    PumpUntil([&] { return second_sent.load(); });
    for (int i = 0; i < 10; ++i) DoEvents();
  });
  ASSERT_EQ(Connect(peer.port()), 0);
  EXPECT_TRUE(PumpUntil([&] { return Data().find("second") != std::string::npos; })) << Data();
  EXPECT_TRUE(pumped);
  client.OnEvent(nullptr);
  EXPECT_EQ(client.Call(ZK_RUVIZA_METHOD_DISCONNECT), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// The socket takes only part of a large send: the application sends the rest each time
// ReadyToSend says there is room again, and every byte arrives in order; also when the peer
// drains slowly, so that each notification finds only a little room.
TEST(RUVizaSendTest, ANonBlockingSendGoesOnAtEachReadyToSend) {
  std::string big(16 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  for (const size_t read_size : {size_t{0}, size_t{1500}}) {
    SCOPED_TRACE(read_size == 0 ? "drained at once" : "drained slowly");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool arrived_whole = false;
    ScriptedPeer peer;
    peer.Do([released](TestSocket&) { released.wait(); });
    if (read_size == 0) {
      peer.Expect(big);
      arrived_whole = true;
    } else {
      peer.Do([&](TestSocket& s) {
        std::string in;
        std::string buffer(read_size, '\0');
        long n;
        while (in.size() < big.size() && (n = s.Receive(buffer.data(), buffer.size())) > 0)
          in.append(buffer, 0, static_cast<size_t>(n));
        arrived_whole = in == big;
      });
    }
    peer.ExpectClose();
    peer.Start();
    ComponentHarness client(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg);
    auto pump_until = [&](const std::function<bool()>& done) {
      return client.PumpUntil(
          done, [&] { client.Call(ZK_RUVIZA_METHOD_DO_EVENTS); }, 200000);
    };
    ASSERT_EQ(client.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", peer.port()), 0);
    ASSERT_TRUE(pump_until([&] { return client.GetInt(ZK_RUVIZA_PROP_CONNECTED) != 0; }));
    size_t done = 0;
    int last = -1;
    int ready = 0;
    auto send_rest = [&] {
      last = client.CallBytes(ZK_RUVIZA_METHOD_SEND, big.substr(done));
      done += static_cast<size_t>(client.GetInt(ZK_RUVIZA_PROP_BYTES_SENT));
    };
    send_rest();
    EXPECT_EQ(last, 10035);
    EXPECT_GT(done, 0u);
    EXPECT_LT(done, big.size());
    client.OnEvent([&](const Event& e) {
      if (e.id != ZK_RUVIZA_EVENT_READY_TO_SEND || done == big.size()) return;
      ++ready;
      send_rest();
    });
    release.set_value();
    EXPECT_TRUE(pump_until([&] { return done == big.size(); })) << done << " of " << big.size();
    EXPECT_EQ(last, 0);
    EXPECT_GT(ready, 0);
    client.OnEvent(nullptr);
    EXPECT_EQ(client.Call(ZK_RUVIZA_METHOD_DISCONNECT), 0);
    EXPECT_EQ(peer.Finish(), "");
    EXPECT_TRUE(arrived_whole);
  }
}

}  // namespace
}  // namespace zentrik::test
