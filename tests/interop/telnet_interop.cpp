// Telnet against a real Telnet server: its option negotiation, answered by the application,
// leads to the login prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/remote_shell_events.h"
#include "zentrik/telnet.h"

namespace zentrik::test {
namespace {

int TelnetPort() {
  const char* port = std::getenv("ZENTRIK_INTEROP_TELNET_PORT");
  return port ? std::atoi(port) : 0;
}

TEST(TelnetInterop, NegotiatesOptionsAndReachesTheLoginPrompt) {
  ASSERT_NE(TelnetPort(), 0) << "run through scripts/interop";
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(Telnet), TelnetTextArg);
  constexpr int kEcho = 1;
  constexpr int kSuppressGoAhead = 3;
  // A plain terminal: the server may echo and drop go-ahead; everything else is refused.
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_TELNET_EVENT_DO) client.SetInt(ZK_TELNET_PROP_WONT_OPTION, e.Int(0));
    if (e.id == ZK_TELNET_EVENT_WILL) {
      const bool wanted = e.Int(0) == kEcho || e.Int(0) == kSuppressGoAhead;
      client.SetInt(wanted ? ZK_TELNET_PROP_DO_OPTION : ZK_TELNET_PROP_DONT_OPTION, e.Int(0));
    }
  });
  client.SetInt(ZK_TELNET_PROP_REMOTE_PORT, TelnetPort());
  client.SetInt(ZK_TELNET_PROP_TIMEOUT, 10);
  ASSERT_EQ(client.CallText(ZK_TELNET_METHOD_CONNECT, "127.0.0.1"), 0) << client.LastError();
  std::string data;
  const bool prompted = client.PumpUntil(
      [&] {
        data.clear();
        for (const Event& e : client.events())
          if (e.id == ZK_TELNET_EVENT_DATA_IN) data += e.Text(0);
        return data.find("login:") != std::string::npos;
      },
      [&] { client.Call(ZK_TELNET_METHOD_DO_EVENTS); }, 5000);
  EXPECT_TRUE(prompted) << "data so far: " << data;
  EXPECT_GT(client.Count(ZK_TELNET_EVENT_DO), 0);
  // No command byte leaked into the data.
  EXPECT_EQ(data.find('\xFF'), std::string::npos);
  EXPECT_EQ(client.Call(ZK_TELNET_METHOD_DISCONNECT), 0);
}

}  // namespace
}  // namespace zentrik::test
