// Rexec and Rshell against the system's own rexec and rsh servers and a real shell, on a host
// of their own: standard output on the connection, standard error on the connection back to
// the client, standard input from the client, and the servers' refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/remote_shell_events.h"
#include "zentrik/rexec.h"
#include "zentrik/rshell.h"

namespace zentrik::test {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Pumps until the command has ended (Rexec and Rshell number their events and methods
// alike): one more Disconnected event than `ended` and, when standard error was offered, its
// end marker.
bool WaitForEnd(ComponentHarness& client, int ended, bool with_stderr) {
  return client.PumpUntil(
      [&] {
        const Event* last = client.Last(ZK_REXEC_EVENT_STDERR);
        return client.Count(ZK_REXEC_EVENT_DISCONNECTED) > ended &&
               (!with_stderr || (last && last->Text(0) == std::string(1, '\0')));
      },
      [&] { client.Call(ZK_REXEC_METHOD_DO_EVENTS); }, 10000);
}

TEST(RexecInterop, RunsForTheRightPasswordOnly) {
  const std::string port = Env("ZENTRIK_INTEROP_REXEC_PORT");
  ASSERT_FALSE(port.empty()) << "run through scripts/interop";
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(Rexec), RexecTextArg);
  client.SetText(ZK_REXEC_PROP_REMOTE_HOST, Env("ZENTRIK_INTEROP_RSH_HOST"));
  client.SetInt(ZK_REXEC_PROP_REMOTE_PORT, std::atoi(port.c_str()));
  client.SetText(ZK_REXEC_PROP_REMOTE_USER, Env("ZENTRIK_INTEROP_RSH_USER"));
  client.SetText(ZK_REXEC_PROP_REMOTE_PASSWORD, Env("ZENTRIK_INTEROP_RSH_PASSWORD"));
  ASSERT_EQ(client.CallText(ZK_REXEC_METHOD_EXECUTE, "echo one; echo two; echo oops >&2"), 0)
      << client.LastError();
  ASSERT_TRUE(WaitForEnd(client, 0, true));
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDOUT_TEXT), "one\ntwo\n");
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDERR_TEXT), "oops\n");
  EXPECT_EQ(client.GetText(ZK_REXEC_PROP_SERVER_ERROR_TEXT), "");
  EXPECT_EQ(client.GetInt(ZK_REXEC_PROP_FINISHED), 1);

  // A wrong password: the server closes without running the command.
  client.SetInt(ZK_REXEC_PROP_LOCAL_PORT, 0);
  client.SetText(ZK_REXEC_PROP_REMOTE_PASSWORD, "wrong");
  const int ended = client.Count(ZK_REXEC_EVENT_DISCONNECTED);
  ASSERT_EQ(client.CallText(ZK_REXEC_METHOD_EXECUTE, "echo ran"), 0) << client.LastError();
  ASSERT_TRUE(WaitForEnd(client, ended, false));
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDOUT_TEXT), "");
}

TEST(RshellInterop, RunsFromAReservedPortForATrustedUserOnly) {
  const std::string port = Env("ZENTRIK_INTEROP_RSH_PORT");
  const std::string user = Env("ZENTRIK_INTEROP_RSH_USER");
  ASSERT_FALSE(port.empty()) << "run through scripts/interop";
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(Rshell), RexecTextArg);
  client.SetText(ZK_RSHELL_PROP_REMOTE_HOST, Env("ZENTRIK_INTEROP_RSH_HOST"));
  client.SetInt(ZK_RSHELL_PROP_REMOTE_PORT, std::atoi(port.c_str()));
  client.SetText(ZK_RSHELL_PROP_REMOTE_USER, user);
  // The server takes only a connection from a reserved port, which LocalPort 0 searches.
  ASSERT_EQ(client.CallText(ZK_RSHELL_METHOD_EXECUTE, "echo one; echo oops >&2; head -n 1"), 0)
      << client.LastError();
  EXPECT_EQ(client.Count(ZK_RSHELL_EVENT_ERROR), 0) << client.Last(ZK_RSHELL_EVENT_ERROR)->Text(1);
  const int local_port = client.GetInt(ZK_RSHELL_PROP_LOCAL_PORT);
  EXPECT_GE(local_port, 512);
  EXPECT_LT(local_port, 1024);
  EXPECT_EQ(client.CallBytes(ZK_RSHELL_METHOD_SEND, "typed\n"), 0) << client.LastError();
  ASSERT_TRUE(WaitForEnd(client, 0, true));
  EXPECT_EQ(client.GetBytes(ZK_RSHELL_PROP_STDOUT_TEXT), "one\ntyped\n");
  EXPECT_EQ(client.GetBytes(ZK_RSHELL_PROP_STDERR_TEXT), "oops\n");
  EXPECT_EQ(client.GetText(ZK_RSHELL_PROP_SERVER_ERROR_TEXT), "");

  // A local user that the account does not trust is refused with the server's message.
  client.SetInt(ZK_RSHELL_PROP_LOCAL_PORT, 0);
  client.SetText(ZK_RSHELL_PROP_LOCAL_USER, "intruder");
  const int ended = client.Count(ZK_RSHELL_EVENT_DISCONNECTED);
  ASSERT_EQ(client.CallText(ZK_RSHELL_METHOD_EXECUTE, "echo ran"), 0) << client.LastError();
  ASSERT_TRUE(WaitForEnd(client, ended, false));
  EXPECT_EQ(client.GetText(ZK_RSHELL_PROP_SERVER_ERROR_TEXT), "Permission denied.");
  EXPECT_EQ(client.GetBytes(ZK_RSHELL_PROP_STDOUT_TEXT), "Permission denied.\n");
}

// Commands run one after the other with LocalPort left as the last run set it, as an
// application that only calls Execute again would; the second is ended from the client side
// before its server has connected back for standard error. That server's late connection
// must not become the third command's standard error, so the third still gets its output.
TEST(RshellInterop, RunsThreeTimesInQuickSuccessionOnBothServers) {
  const std::string user = Env("ZENTRIK_INTEROP_RSH_USER");
  ASSERT_FALSE(Env("ZENTRIK_INTEROP_RSH_PORT").empty()) << "run through scripts/interop";
  for (const bool rexec : {true, false}) {
    SCOPED_TRACE(rexec ? "rexec" : "rsh");
    ComponentHarness client(rexec ? ZK_TEST_ENTRY_POINTS(Rexec) : ZK_TEST_ENTRY_POINTS(Rshell),
                            RexecTextArg);
    // The two number their properties alike but for the remote host.
    client.SetText(rexec ? ZK_REXEC_PROP_REMOTE_HOST : ZK_RSHELL_PROP_REMOTE_HOST,
                   Env("ZENTRIK_INTEROP_RSH_HOST"));
    const char* port = rexec ? "ZENTRIK_INTEROP_REXEC_PORT" : "ZENTRIK_INTEROP_RSH_PORT";
    client.SetInt(ZK_REXEC_PROP_REMOTE_PORT, std::atoi(Env(port).c_str()));
    client.SetText(ZK_REXEC_PROP_REMOTE_USER, user);
    if (rexec) client.SetText(ZK_REXEC_PROP_REMOTE_PASSWORD, Env("ZENTRIK_INTEROP_RSH_PASSWORD"));
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      const std::string expected = "run" + std::to_string(run) + "\n";
      // Only this run's events may end its wait.
      client.events().clear();
      ASSERT_EQ(client.CallText(ZK_REXEC_METHOD_EXECUTE, "echo run" + std::to_string(run)), 0)
          << client.LastError();
      if (run == 1) {
        EXPECT_EQ(client.Call(ZK_REXEC_METHOD_DISCONNECT), 0) << client.LastError();
        continue;
      }
      ASSERT_TRUE(WaitForEnd(client, 0, true));
      EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDOUT_TEXT), expected)
          << "standard error: " << client.GetBytes(ZK_REXEC_PROP_STDERR_TEXT);
      EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDERR_TEXT), "");
    }
  }
}

}  // namespace
}  // namespace zentrik::test
