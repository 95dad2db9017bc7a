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

// The HTTP/1.1 server keeps the connection: a chunked reply ends at its trailer's blank line,
// so the next requests go on the same connection and get their own replies.
TEST(PythonHttpInterop, ATrailerOfManyFieldsIsReadOnAKeptConnection) {
  const char* port = std::getenv("ZENTRIK_INTEROP_PYTHON_KEPT_PORT");
  ASSERT_NE(port, nullptr) << "run through scripts/interop";
  const std::string base = std::string("http://127.0.0.1:") + port;
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg);
  client.SetInt(ZK_HTTP_PROP_TIMEOUT, 20);
  client.CallText(ZK_HTTP_METHOD_CONFIG, "KeepAlive=true");
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, base + "/trailer"), 0)
        << i << " " << client.LastError();
    EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "chunk body");
  }
  ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, base + "/index.txt"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "served by python\n");
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_CONNECTED), 1);
}

}  // namespace
}  // namespace zentrik::test
