// Rexec against a real shell behind a rexec front: standard output on the connection,
// standard error on the connection back to the client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/remote_shell_events.h"
#include "zentrik/rexec.h"

namespace zentrik::test {
namespace {

TEST(RexecInterop, OutputAndStandardErrorArriveApart) {
  const char* port = std::getenv("ZENTRIK_INTEROP_RCP_PORT");
  ASSERT_NE(port, nullptr) << "run through scripts/interop";
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(Rexec), RexecTextArg);
  client.SetText(ZK_REXEC_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_REXEC_PROP_REMOTE_PORT, std::atoi(port));
  client.SetText(ZK_REXEC_PROP_REMOTE_USER, "nobody");
  ASSERT_EQ(client.CallText(ZK_REXEC_METHOD_EXECUTE, "echo one; echo two; echo oops >&2"), 0)
      << client.LastError();
  // Both streams end: the connection closes and standard error sends its end marker.
  ASSERT_TRUE(client.PumpUntil(
      [&] {
        const Event* last = client.Last(ZK_REXEC_EVENT_STDERR);
        return client.Count(ZK_REXEC_EVENT_DISCONNECTED) > 0 && last &&
               last->Text(0) == std::string(1, '\0');
      },
      [&] { client.Call(ZK_REXEC_METHOD_DO_EVENTS); }, 5000));
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDOUT_TEXT), "one\ntwo\n");
  EXPECT_EQ(client.GetBytes(ZK_REXEC_PROP_STDERR_TEXT), "oops\n");
  EXPECT_EQ(client.GetInt(ZK_REXEC_PROP_FINISHED), 1);
}

}  // namespace
}  // namespace zentrik::test
