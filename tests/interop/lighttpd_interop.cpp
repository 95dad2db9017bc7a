// HTTP and WebDAV against lighttpd: files, ranges, 304, Digest with POSTs on a kept-alive
// connection that the server drops after a second of idleness, and WebDAV.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/component_harness.h"
#include "support/http_events.h"
#include "support/test_files.h"
#include "support/webdav_events.h"
#include "zentrik/http.h"
#include "zentrik/webdav.h"

namespace zentrik::test {
namespace {

std::string Base() {
  const char* port = std::getenv("ZENTRIK_INTEROP_LIGHTTPD_PORT");
  return port ? std::string("http://127.0.0.1:") + port : std::string();
}

class LighttpdInterop : public ::testing::Test {
 protected:
  LighttpdInterop() : client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg) {
    client.SetInt(ZK_HTTP_PROP_TIMEOUT, 20);
  }
  void SetUp() override { ASSERT_FALSE(Base().empty()) << "run through scripts/interop"; }
  void Config(const std::string& setting) { client.CallText(ZK_HTTP_METHOD_CONFIG, setting); }
  int Get(const std::string& path) { return client.CallText(ZK_HTTP_METHOD_GET, Base() + path); }
  int Post(const std::string& path, const std::string& body) {
    client.SetBytes(ZK_HTTP_PROP_POST_DATA, body);
    return client.CallText(ZK_HTTP_METHOD_POST, Base() + path);
  }
  std::string Body() { return client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA); }
  // The server's idle limit is one second: past it the kept connection is gone.
  static void OutlastTheIdleLimit() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  }

  ComponentHarness client;
};

TEST_F(LighttpdInterop, FilesRangesAndNotModified) {
  Config("KeepAlive=true");
  ASSERT_EQ(Get("/static.txt"), 0) << client.LastError();
  EXPECT_EQ(Body(), "lighttpd static file\n");
  const std::string headers = client.GetText(ZK_HTTP_PROP_TRANSFERRED_HEADERS);
  const size_t at = headers.find("Last-Modified: ");
  ASSERT_NE(at, std::string::npos) << headers;
  const std::string modified = headers.substr(at + 15, headers.find("\r\n", at) - at - 15);
  client.SetText(ZK_HTTP_PROP_RANGE, "9-14");
  ASSERT_EQ(Get("/static.txt"), 0) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_STATUS_LINE), "HTTP/1.1 206 Partial Content");
  EXPECT_EQ(Body(), "static");
  client.SetText(ZK_HTTP_PROP_RANGE, "");
  client.SetText(ZK_HTTP_PROP_IF_MODIFIED_SINCE, modified);
  EXPECT_EQ(Get("/static.txt"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 304 Not Modified.");
  client.SetText(ZK_HTTP_PROP_IF_MODIFIED_SINCE, "");
  // The connection the server dropped meanwhile is not used again.
  OutlastTheIdleLimit();
  ASSERT_EQ(Get("/static.txt"), 0) << client.LastError();
  EXPECT_EQ(Body(), "lighttpd static file\n");
}

// The address family follows each URL's own host: an IPv6 literal, then the IPv4 address and
// the name of the same server.
TEST_F(LighttpdInterop, TheAddressFamilyFollowsEachUrl) {
  const std::string port = std::getenv("ZENTRIK_INTEROP_LIGHTTPD_PORT");
  for (const std::string host : {"[::1]", "127.0.0.1", "[::1]", "localhost"}) {
    SCOPED_TRACE(host);
    ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, "http://" + host + ":" + port + "/static.txt"),
              0)
        << client.LastError();
    EXPECT_EQ(Body(), "lighttpd static file\n");
  }
}

// The count of bodies that the program behind the Digest realm has seen, from its answer
// "<count> <body>".
int SeenBodies(const std::string& answer) { return std::atoi(answer.c_str()); }

// Each POST's body reaches the program behind the Digest realm once, also when the server
// has closed the kept connection between two of them.
TEST_F(LighttpdInterop, DigestPostsReachTheServerOnceOnAKeptConnection) {
  client.SetInt(ZK_HTTP_PROP_AUTH_SCHEME, 1);
  client.SetText(ZK_HTTP_PROP_USER, "zentrik");
  client.SetText(ZK_HTTP_PROP_PASSWORD, "web-pass");
  Config("KeepAlive=true");
  ASSERT_EQ(Post("/digest/count.py", "first"), 0) << client.LastError();
  const int before = SeenBodies(Body());
  EXPECT_EQ(Body(), std::to_string(before) + " first");
  ASSERT_EQ(Post("/digest/count.py", "second"), 0) << client.LastError();
  EXPECT_EQ(Body(), std::to_string(before + 1) + " second");
  OutlastTheIdleLimit();
  ASSERT_EQ(Post("/digest/count.py", "third"), 0) << client.LastError();
  EXPECT_EQ(Body(), std::to_string(before + 2) + " third");
  client.SetText(ZK_HTTP_PROP_PASSWORD, "wrong");
  EXPECT_EQ(Post("/digest/count.py", "refused"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 401 Unauthorized.");
}

// Each build works on a file of its own, so that one's leftovers never meet the other.
#ifdef _WIN32
constexpr char kDavFile[] = "/dav/win.txt";
#else
constexpr char kDavFile[] = "/dav/host.txt";
#endif

TEST_F(LighttpdInterop, WebDavPutListGetAndDelete) {
  ASSERT_NE(std::getenv("ZENTRIK_INTEROP_LIGHTTPD_DIR"), nullptr);
  ComponentHarness dav(ZK_TEST_ENTRY_POINTS(WebDAV), WebDavTextArg);
  dav.SetInt(ZK_WEBDAV_PROP_TIMEOUT, 20);
  const std::string upload = TempPath("zentrik_lighttpd_dav.txt");
  WriteWholeFile(upload, "dav body");
  dav.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, upload);
  ASSERT_EQ(dav.CallText(ZK_WEBDAV_METHOD_PUT_RESOURCE, Base() + kDavFile), 0) << dav.LastError();
  dav.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, "");
  std::remove(upload.c_str());
  // The collection and its members: the server refuses an infinite depth.
  dav.SetInt(ZK_WEBDAV_PROP_DEPTH, 2);
  ASSERT_EQ(dav.CallText(ZK_WEBDAV_METHOD_LIST_DIRECTORY, Base() + "/dav/"), 0) << dav.LastError();
  bool listed = false;
  for (int i = 0; i < dav.GetInt(ZK_WEBDAV_PROP_RESOURCE_COUNT); ++i) {
    const auto* uri = reinterpret_cast<const char*>(
        static_cast<intptr_t>(WebDAV_Get(dav.object(), ZK_WEBDAV_PROP_RESOURCE_URI, i, nullptr)));
    if (uri && std::string(uri) == kDavFile) listed = true;
  }
  EXPECT_TRUE(listed);
  ASSERT_EQ(dav.CallText(ZK_WEBDAV_METHOD_GET_RESOURCE, Base() + kDavFile), 0) << dav.LastError();
  EXPECT_EQ(dav.GetBytes(ZK_WEBDAV_PROP_TRANSFERRED_DATA), "dav body");
  ASSERT_EQ(dav.CallText(ZK_WEBDAV_METHOD_DELETE_RESOURCE, Base() + kDavFile), 0)
      << dav.LastError();
  EXPECT_EQ(dav.CallText(ZK_WEBDAV_METHOD_GET_RESOURCE, Base() + kDavFile), 151);
}

}  // namespace
}  // namespace zentrik::test
