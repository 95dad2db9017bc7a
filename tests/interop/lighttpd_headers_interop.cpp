// Request heads against lighttpd: what the application adds to a head cannot become a second
// request on a kept-alive connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "support/http_events.h"
#include "zentrik/http.h"

namespace zentrik::test {
namespace {

// Each build has a file of its own, so that the two runs never meet.
#ifdef _WIN32
constexpr char kName[] = "victim-win.txt";
#else
constexpr char kName[] = "victim-host.txt";
#endif

// An unset variable and an empty one both come back as "", so the single empty() check in the test
// covers both. Building a std::string straight from a null getenv result would be undefined
// behaviour.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

TEST(LighttpdOtherHeaders, ASmuggledDeleteIsRefusedAndTheFileStays) {
  const std::string port = Env("ZENTRIK_INTEROP_LIGHTTPD_PORT");
  const std::string dir = Env("ZENTRIK_INTEROP_LIGHTTPD_DIR");
  ASSERT_FALSE(port.empty() || dir.empty()) << "run through scripts/interop";
  const std::string path = dir + "/" + kName;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the first GET asks for it.
  std::ofstream(path, std::ios::binary) << "keep me";
  const std::string url = "http://127.0.0.1:" + port + "/dav/" + kName;

  ComponentHarness client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg);
  client.SetInt(ZK_HTTP_PROP_TIMEOUT, 20);
  client.CallText(ZK_HTTP_METHOD_CONFIG, "KeepAlive=true");
  ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "keep me");
  // The blank line after X-A would end the GET's head, so that DELETE would start a request of its
  // own on the kept connection.
  client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, "X-A: 1\r\n\r\nDELETE /dav/" + std::string(kName) +
                                                 " HTTP/1.1\r\nHost: 127.0.0.1:" + port);
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 151);
  EXPECT_EQ(client.LastError(),
            "HTTP protocol error. OtherHeaders may hold only header lines (Name: value).");
  // A plain header line goes through on the same client, so the refusal above does not outlast the
  // value that caused it.
  client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, "X-A: 1");
  ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "keep me");
  client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
  // Read from disk, so the result does not depend on what the client reports.
  std::ifstream in(path, std::ios::binary);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "keep me");
}

}  // namespace
}  // namespace zentrik::test
