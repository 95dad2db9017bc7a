// RUViza against a real TCP echo server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/ruviza_events.h"
#include "zentrik/ruviza.h"

namespace zentrik::test {
namespace {

int EchoPort() {
  const char* port = std::getenv("ZENTRIK_INTEROP_TCP_ECHO_PORT");
  return port ? std::atoi(port) : 0;
}

TEST(TcpEcho, LinesComeBackInLineModeAndAsAStream) {
  ASSERT_NE(EchoPort(), 0) << "run through scripts/interop";
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg);
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
  ASSERT_EQ(client.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", EchoPort()), 0)
      << client.LastError();
  client.SetInt(ZK_RUVIZA_PROP_LINE_MODE, 1);
  for (const std::string& line :
       std::vector<std::string>{"first", "second", std::string(3000, 'z')}) {
    ASSERT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, line), 0);
    std::string got;
    ASSERT_EQ(client.CallAnswer(ZK_RUVIZA_METHOD_GET_LINE, &got), 0) << client.LastError();
    EXPECT_EQ(got, line);
  }
  // Stream mode: a large block comes back whole, in pieces of any size.
  client.SetInt(ZK_RUVIZA_PROP_LINE_MODE, 0);
  client.SetInt(ZK_RUVIZA_PROP_ACCEPT_DATA, 1);
  std::string block;
  for (int i = 0; i < 200000; ++i) block += static_cast<char>('A' + i % 23);
  ASSERT_EQ(client.CallBytes(ZK_RUVIZA_METHOD_SEND, block), 0);
  const size_t first_event = client.events().size();
  std::string echoed;
  const bool complete = client.PumpUntil(
      [&] {
        echoed.clear();
        for (size_t i = first_event; i < client.events().size(); ++i)
          if (client.events()[i].id == ZK_RUVIZA_EVENT_DATA_IN)
            echoed += client.events()[i].Text(0);
        return echoed.size() >= block.size();
      },
      [&] { client.Call(ZK_RUVIZA_METHOD_DO_EVENTS); });
  ASSERT_TRUE(complete);
  EXPECT_TRUE(echoed == block) << echoed.size() << " bytes came back";
  EXPECT_EQ(client.Call(ZK_RUVIZA_METHOD_DISCONNECT), 0);
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_CONNECTED), 0);
}

}  // namespace
}  // namespace zentrik::test
