// Rexec and Rshell through their public headers; the scripted peer plays the server, with
// the connection back to the client for standard error.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/component_harness.h"
#include "support/remote_shell_events.h"
#include "support/scripted_peer.h"
#include "zentrik/rexec.h"
#include "zentrik/rshell.h"

namespace zentrik::test {
namespace {

// A port that nothing listens on once this returns.
uint16_t UnusedPort() { return TestSocket::Listen().port(); }

// Reads the request record (four NUL-terminated fields) on the peer's thread.
std::string ReadRequest(TestSocket& connection) {
  // Reads one byte at a time, so nothing after the fourth zero is taken from the connection. An
  // empty field still counts through its zero. If the connection ends early, the part read so far
  // is returned.
  std::string request;
  int fields = 0;
  char c = 0;
  while (fields < 4 && connection.Receive(&c, 1) == 1) {
    request.push_back(c);
    if (c == '\0') ++fields;
  }
  return request;
}

// Shared by the Rexec and Rshell tests. The helpers use the ZK_REXEC_ numbers for both, so they
// rely on the two components numbering these events and methods alike.
class RemoteCommandTest : public ::testing::Test {
 protected:
  explicit RemoteCommandTest(const EntryPoints& entry) : client(entry, RexecTextArg) {}

  // Execute returns while the command is still running; its events come as DoEvents is called,
  // which the second function does between checks. The count covers the events recorded since the
  // last clear.
  bool PumpUntilFinished() {
    return client.PumpUntil([&] { return client.Count(ZK_REXEC_EVENT_DISCONNECTED) > 0; },
                            [this] { client.Call(ZK_REXEC_METHOD_DO_EVENTS); });
  }
  // Joins the text of one kind of event and shows its second argument as "|" when set and "~" when
  // not: the output "out1\nout2\n" gives "out1|out2|".
  std::string Output(int event) {
    std::string out;
    for (const Event& e : client.events())
      if (e.id == event) out += e.Text(0) + (e.Int(1) ? "|" : "~");
    return out;
  }

  ScriptedPeer peer;
  ComponentHarness client;
  // The tests read it after peer.Finish(), when the script has run to its end.
  std::string request;                      // written on the peer's thread
  // Held by the fixture so that one step of the script can open the connection and a later one
  // close it.
  std::shared_ptr<TestSocket> stderr_link;  // the peer's end of the stderr connection
};

class RexecTest : public RemoteCommandTest {
 protected:
  RexecTest() : RemoteCommandTest(ZK_TEST_ENTRY_POINTS(Rexec)) {}
  // The peer must be running already, since its port is read here. A result of 0 means the command
  // was sent, not that it has finished.
  int Start(const std::string& command) {
    client.SetText(ZK_REXEC_PROP_REMOTE_HOST, "127.0.0.1");
    client.SetInt(ZK_REXEC_PROP_REMOTE_PORT, peer.port());
    return client.CallText(ZK_REXEC_METHOD_EXECUTE, command);
  }
};

class RshellTest : public RemoteCommandTest {
 protected:
  RshellTest() : RemoteCommandTest(ZK_TEST_ENTRY_POINTS(Rshell)) {}
};

TEST_F(RexecTest, RunsACommandWithStandardErrorOnItsOwnConnection) {
  // Chosen before the script is written, so that both the peer and the client's StderrPort setting
  // can use the same number. The socket that found it is closed again, which leaves the port free
  // for the client's listener.
  const uint16_t stderr_port = UnusedPort();
  peer.Do([&](TestSocket& c) {
        request = ReadRequest(c);
        // The peer connects back as soon as it has the request, so the client has to be listening
        // before it sends one.
        stderr_link = std::make_shared<TestSocket>(TestSocket::Connect(stderr_port));
        stderr_link->SendAll("warning one\n");
      })
      .Send(std::string("\0out1\nout2\n", 11))
      .Do([&](TestSocket&) { stderr_link->Close(); })
      .Close();
  peer.Start();
  client.Config("StderrPort=" + std::to_string(stderr_port));
  client.SetText(ZK_REXEC_PROP_REMOTE_USER, "ann");
  client.SetText(ZK_REXEC_PROP_REMOTE_PASSWORD, "secret");
  ASSERT_EQ(Start("ls -l"), 0);
  EXPECT_EQ(client.GetInt(ZK_REXEC_PROP_FINISHED), 0);
  ASSERT_TRUE(PumpUntilFinished());
  // The two connections end independently, so Disconnected may come before standard error is
  // complete. Two Stderr events are awaited: the line and the one that marks the end.
  ASSERT_TRUE(client.PumpUntil([&] { return client.Count(ZK_REXEC_EVENT_STDERR) >= 2; },
                               [this] { client.Call(ZK_REXEC_METHOD_DO_EVENTS); }));
  EXPECT_EQ(peer.Finish(), "");
  // The explicit length is needed because the literal holds zeros: 1 + 4 + 7 + 6 = 18 bytes after
  // the port number.
  EXPECT_EQ(request, std::to_string(stderr_port) + std::string("\0ann\0secret\0ls -l\0", 18));
  // The zero byte that came before "out1" is the server's acceptance and does not count as output.
  EXPECT_EQ(Output(ZK_REXEC_EVENT_STDOUT), "out1|out2|");
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDOUT_TEXT), "out1\nout2\n");
  // The end of standard error is one zero byte.
  EXPECT_EQ(Output(ZK_REXEC_EVENT_STDERR), std::string("warning one|\0|", 14));
  // The zero that marks the end is seen in the event but is not added to the collected text.
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDERR_TEXT), "warning one\n");
  EXPECT_EQ(client.GetText(ZK_REXEC_PROP_SERVER_ERROR_TEXT), "");
  EXPECT_EQ(client.GetInt(ZK_REXEC_PROP_FINISHED), 1);
}

// The peer never answers the request, so the command stays running until the client gives it up.
// The script then expects the connection to close.
TEST_F(RexecTest, BusyWhileRunningAndAnEmptyCommandCancels) {
  peer.Do([&](TestSocket& c) { request = ReadRequest(c); }).ExpectClose();
  peer.Start();
  client.Config("EnableStderr=false");
  EXPECT_EQ(client.Config("EnableStderr"), "0");
  client.Config("MaxStdout=0");
  ASSERT_EQ(Start("sleep 100"), 0);
  EXPECT_EQ(client.CallText(ZK_REXEC_METHOD_EXECUTE, "again"), 104);
  EXPECT_EQ(client.LastError(), "Busy executing current command.");
  // Clearing the command ends the running one at once: Finished is already 1 on the next line,
  // with no events pumped.
  EXPECT_EQ(client.SetText(ZK_REXEC_PROP_COMMAND, ""), 0);
  EXPECT_EQ(client.GetInt(ZK_REXEC_PROP_FINISHED), 1);
  EXPECT_EQ(peer.Finish(), "");
  // Neither user nor password was set, so two empty fields stand between the port "0" and the
  // command: 1 + 3 + 10 = 14 bytes.
  EXPECT_EQ(request, std::string("0\0\0\0sleep 100\0", 14));
}

TEST_F(RexecTest, ABusyExecuteKeepsTheRunningCommandsOutput) {
  peer.Do([&](TestSocket& c) { request = ReadRequest(c); })
      .Send(std::string("\0partial\n", 9))
      .ExpectClose();
  peer.Start();
  client.Config("EnableStderr=false");
  ASSERT_EQ(Start("sleep 100"), 0);
  // The output must have arrived before the second Execute; otherwise there would be nothing for
  // it to lose.
  ASSERT_TRUE(client.PumpUntil([&] { return client.Count(ZK_REXEC_EVENT_STDOUT) > 0; },
                               [this] { client.Call(ZK_REXEC_METHOD_DO_EVENTS); }));
  // The busy check has to come before anything is reset for a new command, or "partial" would be
  // gone although the call was refused.
  EXPECT_EQ(client.CallText(ZK_REXEC_METHOD_EXECUTE, "again"), 104);
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDOUT_TEXT), "partial\n");
  EXPECT_EQ(client.SetText(ZK_REXEC_PROP_COMMAND, ""), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// The server of a command the client ended may still connect back for standard error after
// the next command has started: that late connection must not become the next command's
// standard error and end it, and the next command's own server must reach its listener.
TEST_F(RexecTest, ALateStderrConnectionOfAnEndedCommandIsNotTakenByTheNext) {
  // Written and read on the peer's thread alone, by two steps of the same script.
  uint16_t first_port = 0;
  bool late_taken = false;
  // std::stoi stops at the zero byte after the first field, which leaves the standard error port
  // the client announced.
  peer.Do([&](TestSocket& c) { first_port = static_cast<uint16_t>(std::stoi(ReadRequest(c))); })
      .ExpectClose()
      .Accept()
      .Do([&](TestSocket& c) {
        const auto port = static_cast<uint16_t>(std::stoi(ReadRequest(c)));
        // The late connection is tried before the proper one, so a listener that took the first
        // comer would take this one. A connect that fails and a send that fails both leave
        // late_taken false.
        TestSocket late = TestSocket::Connect(first_port);
        if (late.valid()) late_taken = late.SendAll("late\n");
        late.Close();
        stderr_link = std::make_shared<TestSocket>(TestSocket::Connect(port));
        stderr_link->SendAll("err2\n");
        stderr_link->Close();
      })
      .Send(std::string("\0two\n", 5))
      .Close();
  peer.Start();
  ASSERT_EQ(Start("one"), 0) << client.LastError();
  // Ends the first command from the client's side, which the script awaits before it accepts the
  // second connection.
  EXPECT_EQ(client.Call(ZK_REXEC_METHOD_DISCONNECT), 0);
  // A Disconnected event of the first command would otherwise count towards the wait below.
  client.events().clear();
  ASSERT_EQ(Start("two"), 0) << client.LastError();
  // Both ends are awaited, since their order is not fixed: the main connection's Disconnected
  // event and the single zero byte that closes standard error.
  ASSERT_TRUE(client.PumpUntil(
      [&] {
        const Event* last = client.Last(ZK_REXEC_EVENT_STDERR);
        return client.Count(ZK_REXEC_EVENT_DISCONNECTED) > 0 && last &&
               last->Text(0) == std::string(1, '\0');
      },
      [this] { client.Call(ZK_REXEC_METHOD_DO_EVENTS); }));
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_FALSE(late_taken);
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDOUT_TEXT), "two\n");
  // Exactly the second server's text: "late" must not appear before or after it.
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDERR_TEXT), "err2\n");
}

TEST_F(RexecTest, ACommandAfterOneTheClientEndedFindsAnotherReservedPort) {
  // The first command's port is still held by its closed connection.
  std::string second;
  peer.Do([&](TestSocket& c) { request = ReadRequest(c); })
      .ExpectClose()
      .Accept()
      .Do([&](TestSocket& c) { second = ReadRequest(c); })
      .Send(std::string("\0done\n", 6))
      .Close();
  peer.Start();
  client.Config("EnableStderr=false");
  ASSERT_EQ(Start("one"), 0) << client.LastError();
  // Read before the disconnect. The range 525 to 999 shows that the first command went out from a
  // reserved port.
  const int first_port = client.GetInt(ZK_REXEC_PROP_LOCAL_PORT);
  EXPECT_GE(first_port, 525);
  EXPECT_LE(first_port, 999);
  EXPECT_EQ(client.Call(ZK_REXEC_METHOD_DISCONNECT), 0);
  ASSERT_EQ(Start("two"), 0) << client.LastError();
  ASSERT_TRUE(PumpUntilFinished());
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(second, std::string("0\0\0\0two\0", 8));
  // Falling back to an ordinary port would raise an Error event, so none at all means that the
  // second command found its reserved port by searching on.
  EXPECT_EQ(client.Count(ZK_REXEC_EVENT_ERROR), 0);
}

// Nothing listens on the remote port, so both the reserved-port attempt and the fallback are
// refused.
TEST_F(RexecTest, AFailedCommandFallsBackOnceAndForgetsStderrPort) {
  const uint16_t closed = UnusedPort();
  client.Config("StderrPort=" + std::to_string(UnusedPort()));
  client.SetText(ZK_REXEC_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_REXEC_PROP_REMOTE_PORT, closed);
  EXPECT_NE(client.CallText(ZK_REXEC_METHOD_EXECUTE, "true"), 0);
  // The chosen port served for this one command, even though it failed; 0 is the setting again for
  // the next.
  EXPECT_EQ(client.Config("StderrPort"), "0");
  // The reserved-port attempt was refused, so one fallback connect followed.
  ASSERT_EQ(client.Count(ZK_REXEC_EVENT_ERROR), 1);
  // This message announces the fallback. When the fallback fails too, no second Error event
  // follows; the failure is told by Execute's result.
  EXPECT_EQ(client.Last(ZK_REXEC_EVENT_ERROR)->Text(1),
            "Could not connect through secure port. Trying alternate...");
  EXPECT_EQ(client.GetInt(ZK_REXEC_PROP_FINISHED), 1);
}

TEST_F(RshellTest, SendsTheRemoteUserTwiceAndKeepsTheServersRefusal) {
  peer.Do([&](TestSocket& c) { request = ReadRequest(c); }).Send("\x01permission denied\n").Close();
  peer.Start();
  client.Config("EnableStderr=0");
  client.SetText(ZK_RSHELL_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_RSHELL_PROP_REMOTE_PORT, peer.port());
  client.SetText(ZK_RSHELL_PROP_REMOTE_USER, "bob");
  // The local user was never set, so it follows the remote user, and the request carries "bob" in
  // both fields.
  EXPECT_EQ(client.GetText(ZK_RSHELL_PROP_LOCAL_USER), "bob");
  // The refusal comes after Execute has returned, so the call itself still succeeds.
  ASSERT_EQ(client.CallText(ZK_RSHELL_METHOD_EXECUTE, "id"), 0);
  ASSERT_TRUE(PumpUntilFinished());
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(request, std::string("0\0bob\0bob\0id\0", 13));
  // The leading \x01 and the newline are removed here, and the same message is also given as a
  // line of standard output.
  EXPECT_EQ(client.GetText(ZK_RSHELL_PROP_SERVER_ERROR_TEXT), "permission denied");
  EXPECT_EQ(Output(ZK_RSHELL_EVENT_STDOUT), "permission denied|");
}

// A server that refuses writes its message and exits, closing the standard error connection
// it opened and the main one at once, in an orderly way or (with data of the client's still
// unread) by a reset. The message sent before the close is never lost to it.
TEST_F(RshellTest, ARefusalThatComesWithTheServersCloseIsKept) {
  client.SetText(ZK_RSHELL_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetText(ZK_RSHELL_PROP_REMOTE_USER, "bob");
  for (const bool reset : {false, true}) {
    // The order in which the message and the two closes reach the client varies, so each ending is
    // played ten times.
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(std::string(reset ? "reset" : "close") + " " + std::to_string(round));
      ScriptedPeer server;
      // Standard error is on here, so the request names a real port. The back connection is closed
      // without sending anything, just after the refusal has gone out on the main one.
      server.Do([&](TestSocket& c) {
        const auto port = static_cast<uint16_t>(std::stoi(ReadRequest(c)));
        TestSocket back = TestSocket::Connect(port);
        c.SendAll("\x01Permission denied.\n");
        back.Close();
      });
      if (reset)
        server.Abort();
      else
        server.Close();
      server.Start();
      // Puts back 0 so that each round starts from the same setting, whatever port the round
      // before may have left there.
      client.SetInt(ZK_RSHELL_PROP_LOCAL_PORT, 0);
      client.SetInt(ZK_RSHELL_PROP_REMOTE_PORT, server.port());
      // Without this, PumpUntilFinished would return at once on the Disconnected event of the
      // round before.
      client.events().clear();
      ASSERT_EQ(client.CallText(ZK_RSHELL_METHOD_EXECUTE, "id"), 0) << client.LastError();
      ASSERT_TRUE(PumpUntilFinished());
      EXPECT_EQ(server.Finish(), "");
      EXPECT_EQ(client.GetText(ZK_RSHELL_PROP_SERVER_ERROR_TEXT), "Permission denied.");
      // The collected output keeps the newline that the server error text above drops; the \x01 is
      // in neither.
      EXPECT_EQ(client.GetBytes(ZK_RSHELL_PROP_STDOUT_TEXT), "Permission denied.\n");
    }
  }
}

TEST_F(RshellTest, DefaultsAndPropertyRules) {
  ComponentHarness rexec(ZK_TEST_ENTRY_POINTS(Rexec), RexecTextArg);
  EXPECT_EQ(rexec.GetInt(ZK_REXEC_PROP_REMOTE_PORT), 512);
  EXPECT_EQ(client.GetInt(ZK_RSHELL_PROP_REMOTE_PORT), 514);
  EXPECT_EQ(client.GetInt(ZK_RSHELL_PROP_TIMEOUT), 60);
  EXPECT_EQ(client.Config("EnableStderr"), "1");
  EXPECT_EQ(client.Config("MaxStdout"), "-1");
  // Set before the remote user, the local name must survive it; just a local user that was never
  // set follows the remote one.
  client.SetText(ZK_RSHELL_PROP_LOCAL_USER, "local");
  client.SetText(ZK_RSHELL_PROP_REMOTE_USER, "remote");
  EXPECT_EQ(client.GetText(ZK_RSHELL_PROP_LOCAL_USER), "local");
  // Choosing this firewall type also sets the firewall port, which the test never assigns itself.
  EXPECT_EQ(client.SetInt(ZK_RSHELL_PROP_FIREWALL_TYPE, 2), 0);
  EXPECT_EQ(client.GetInt(ZK_RSHELL_PROP_FIREWALL_PORT), 1080);
  // Finished can be read but not set, and the attempt is answered with -1.
  EXPECT_EQ(client.SetInt(ZK_RSHELL_PROP_FINISHED, 0), -1);
  EXPECT_EQ(client.GetBytes(ZK_RSHELL_PROP_STDIN), "");
}

}  // namespace
}  // namespace zentrik::test
