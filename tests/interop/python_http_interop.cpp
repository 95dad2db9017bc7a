// HTTP against python3's http.server, which answers in HTTP/1.0 and closes every connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/http_events.h"
#include "zentrik/http.h"

namespace zentrik::test {
namespace {

TEST(PythonHttpInterop, KeepAliveAgainstAServerThatClosesEveryConnection) {
  const char* port = std::getenv("ZENTRIK_INTEROP_PYTHON_HTTP_PORT");
  ASSERT_NE(port, nullptr) << "run through scripts/interop";
  const std::string url = std::string("http://127.0.0.1:") + port + "/index.txt";
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg);
  client.SetInt(ZK_HTTP_PROP_TIMEOUT, 20);
  client.CallText(ZK_HTTP_METHOD_CONFIG, "KeepAlive=true");
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 0) << i << " " << client.LastError();
    EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "served by python\n");
  }
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_CONNECTED), 3);
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, std::string("http://127.0.0.1:") + port + "/no"),
            151);
  EXPECT_EQ(client.LastError().rfind("HTTP protocol error. 404 ", 0), 0u) << client.LastError();
}

}  // namespace
}  // namespace zentrik::test
