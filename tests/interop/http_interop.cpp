// HTTP against a real web server.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/http_events.h"
#include "support/scripted_peer.h"
#include "zentrik/http.h"

namespace zentrik::test {
namespace {

// Sends requests to a live web server on the loopback address and compares status, headers and
// bodies with content the tests can build themselves. Within a test one client carries its
// settings and its connection from request to request, so the order of the requests matters. The
// proxy test instead puts a scripted origin behind a real proxy, to see what the proxy passes on.
// Ports come from the environment, and the tests fail at once without them.
std::string Base() {
  const char* port = std::getenv("ZENTRIK_INTEROP_HTTP_PORT");
  return port ? std::string("http://127.0.0.1:") + port : std::string();
}

// Must match the served files byte for byte. A line has 19 bytes up to number 99999 and 20 after
// that, since the width of five is only a minimum; the longer form still fits the buffer.
std::string BigFile(int lines = 5000) {
  std::string body;
  char line[32];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "line %05d zentrik\n", i);
    body += line;
  }
  return body;
}

class HttpInterop : public ::testing::Test {
 protected:
  HttpInterop() : client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg) {
    client.SetInt(ZK_HTTP_PROP_TIMEOUT, 20);
    int64_t no_limit = 0;
    HTTP_Set(client.object(), ZK_HTTP_PROP_TRANSFERRED_DATA_LIMIT, 0,
             static_cast<int64_t>(reinterpret_cast<intptr_t>(&no_limit)), 0);
  }
  void SetUp() override { ASSERT_FALSE(Base().empty()) << "run through scripts/interop"; }
  std::string Config(const std::string& setting) {
    std::string answer;
    client.CallText(ZK_HTTP_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  int Get(const std::string& path) { return client.CallText(ZK_HTTP_METHOD_GET, Base() + path); }
  std::string Body() { return client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA); }
  std::string Headers() { return client.GetText(ZK_HTTP_PROP_TRANSFERRED_HEADERS); }
  int Connections() { return client.Count(ZK_HTTP_EVENT_CONNECTED); }

  ComponentHarness client;
};

TEST_F(HttpInterop, KeepAliveRangesAndRedirects) {
  Config("KeepAlive=true");
  ASSERT_EQ(Get("/big.txt"), 0) << client.LastError();
  EXPECT_EQ(Body(), BigFile());
  ASSERT_EQ(Get("/big.txt"), 0) << client.LastError();
  EXPECT_EQ(Body(), BigFile());
  // Two downloads and one connection event show that the second request reused the first one's
  // connection.
  EXPECT_EQ(Connections(), 1);
  client.SetText(ZK_HTTP_PROP_RANGE, "10-19");
  ASSERT_EQ(Get("/big.txt"), 0) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_STATUS_LINE), "HTTP/1.1 206 Partial Content");
  // Both ends of a range count, so 10-19 is ten bytes: " zentrik", the line feed and the l of the
  // next line.
  EXPECT_EQ(Body(), BigFile().substr(10, 10));
  // Left set, the range would also apply to the redirected request below.
  client.SetText(ZK_HTTP_PROP_RANGE, "");
  client.SetInt(ZK_HTTP_PROP_FOLLOW_REDIRECTS, 1);
  ASSERT_EQ(Get("/moved"), 0) << client.LastError();
  EXPECT_EQ(Body(), BigFile());
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_REDIRECT), 1);
  EXPECT_EQ(Get("/missing"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 404 Not Found.");
}

TEST_F(HttpInterop, GzipInChunks) {
  client.SetInt(ZK_HTTP_PROP_ALLOW_HTTP_COMPRESSION, 1);
  ASSERT_EQ(Get("/gz/big.txt"), 0) << client.LastError();
  // The body check alone would pass for an uncompressed answer too; the header shows that gzip was
  // really used.
  EXPECT_NE(Headers().find("Content-Encoding: gzip"), std::string::npos) << Headers();
  EXPECT_EQ(Body(), BigFile());
  // A body too long to compress in one go is streamed: in chunks on a kept connection.
  Config("KeepAlive=true");
  ASSERT_EQ(Get("/gz/huge.txt"), 0) << client.LastError();
  EXPECT_NE(Headers().find("Transfer-Encoding: chunked"), std::string::npos) << Headers();
  EXPECT_EQ(Body(), BigFile(200000));
}

TEST_F(HttpInterop, BasicAndDigestRealms) {
  client.SetText(ZK_HTTP_PROP_USER, "zentrik");
  client.SetText(ZK_HTTP_PROP_PASSWORD, "web-pass");
  ASSERT_EQ(Get("/basic/index.txt"), 0) << client.LastError();
  EXPECT_EQ(Body(), "basic realm\n");
  client.SetText(ZK_HTTP_PROP_PASSWORD, "wrong");
  // The right password has just worked on this client, so the new one must take effect on the very
  // next request.
  EXPECT_EQ(Get("/basic/index.txt"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 401 Unauthorized.");

  client.SetInt(ZK_HTTP_PROP_AUTH_SCHEME, 1);
  client.SetText(ZK_HTTP_PROP_USER, "zentrik");
  client.SetText(ZK_HTTP_PROP_PASSWORD, "web-pass");
  ASSERT_EQ(Get("/digest/index.txt"), 0) << client.LastError();
  EXPECT_EQ(Body(), "digest realm\n");
  client.SetBytes(ZK_HTTP_PROP_POST_DATA, "posted");
  // Digest hashes the request method, so the answer has to be worked out for GET, as set here,
  // although the POST action is called.
  client.SetText(ZK_HTTP_PROP_HTTP_METHOD, "GET");
  ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_POST, Base() + "/digest/index.txt"), 0)
      << client.LastError();
}

TEST(HttpProxyInterop, AProxyWithBasicCredentialsForwardsTheRequest) {
  const char* proxy_port = std::getenv("ZENTRIK_INTEROP_HTTP_PROXY_PORT");
  ASSERT_NE(proxy_port, nullptr) << "run through scripts/interop";
  ScriptedPeer origin;
  std::string forwarded;
  origin
      .Do([&](TestSocket& s) {
        char c;
        // Reading single bytes stops right after the blank line that ends the headers, or when the
        // connection closes first.
        while (forwarded.find("\r\n\r\n") == std::string::npos && s.Receive(&c, 1) == 1)
          forwarded.push_back(c);
      })
      .Send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\norigin")
      .Close();
  origin.Start();
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg);
  client.SetInt(ZK_HTTP_PROP_TIMEOUT, 20);
  client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "127.0.0.1");
  client.SetInt(ZK_HTTP_PROP_PROXY_PORT, std::atoi(proxy_port));
  const std::string url = "http://127.0.0.1:" + std::to_string(origin.port()) + "/via";
  // Without credentials the proxy refuses.
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 151);
  // The comparison stops after the code and its blank, because the wording that follows is the
  // proxy's choice.
  EXPECT_EQ(client.LastError().substr(0, 25), "HTTP protocol error. 407 ");
  client.SetText(ZK_HTTP_PROP_PROXY_USER, "zentrik");
  client.SetText(ZK_HTTP_PROP_PROXY_PASSWORD, "tunnel-pass");
  ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "origin");
  // The script fills the forwarded text, so it has to finish before the checks below read it.
  EXPECT_EQ(origin.Finish(), "");
  // The proxy is asked for the full URL, but the origin must see the path alone.
  EXPECT_EQ(forwarded.substr(0, 18), "GET /via HTTP/1.1\r");
  // The proxy's credentials are the proxy's own.
  EXPECT_EQ(forwarded.find("Proxy-Authorization"), std::string::npos) << forwarded;
}

}  // namespace
}  // namespace zentrik::test
