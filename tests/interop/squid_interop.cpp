// HTTP through squid: a proxy that asks for Basic credentials, and one that offers NTLM and
// Basic in a header each, as a request proxy and as a CONNECT tunnel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/http_events.h"
#include "zentrik/http.h"

namespace zentrik::test {
namespace {

int Port(const char* name) {
  const char* port = std::getenv(name);
  return port ? std::atoi(port) : 0;
}

class SquidInterop : public ::testing::Test {
 protected:
  SquidInterop() : client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg) {
    client.SetInt(ZK_HTTP_PROP_TIMEOUT, 20);
    // The built-in NTLM client: squid's fake helper takes any login it makes.
    client.CallText(ZK_HTTP_METHOD_CONFIG, "UseSystemSSPI=False");
  }
  void SetUp() override {
    ASSERT_NE(Port("ZENTRIK_INTEROP_SQUID_ORIGIN_PORT"), 0) << "run through scripts/interop";
  }
  static std::string Origin(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(Port("ZENTRIK_INTEROP_SQUID_ORIGIN_PORT")) + path;
  }
  void UseProxy(const char* port_variable, int scheme, const std::string& password) {
    client.SetInt(ZK_HTTP_PROP_PROXY_AUTH_SCHEME, scheme);
    client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "127.0.0.1");
    client.SetInt(ZK_HTTP_PROP_PROXY_PORT, Port(port_variable));
    client.SetText(ZK_HTTP_PROP_PROXY_USER, "zentrik");
    client.SetText(ZK_HTTP_PROP_PROXY_PASSWORD, password);
  }
  int Post(const std::string& body) {
    client.SetBytes(ZK_HTTP_PROP_POST_DATA, body);
    return client.CallText(ZK_HTTP_METHOD_POST, Origin("/count"));
  }
  std::string Body() { return client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA); }

  ComponentHarness client;
};

TEST_F(SquidInterop, BasicProxyTakesItsCredentialsOnly) {
  UseProxy("ZENTRIK_INTEROP_SQUID_BASIC_PORT", 0, "proxy-pass");
  ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, Origin("/index.txt")), 0) << client.LastError();
  EXPECT_EQ(Body(), "through the proxy\n");
  client.SetText(ZK_HTTP_PROP_PROXY_PASSWORD, "wrong");
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, Origin("/index.txt")), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 407 Proxy Authentication Required.");
}

// The 407 offers NTLM and Basic; the NTLM handshake runs on one kept connection, and a POST's
// body reaches the origin once.
TEST_F(SquidInterop, NtlmProxyAmongSeveralSchemesAndPostsReachTheOriginOnce) {
  UseProxy("ZENTRIK_INTEROP_SQUID_NTLM_PORT", 4, "any");
  ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, Origin("/index.txt")), 0) << client.LastError();
  EXPECT_EQ(Body(), "through the proxy\n");
  ASSERT_EQ(Post("one"), 0) << client.LastError();
  const int before = std::atoi(Body().c_str());
  EXPECT_EQ(Body(), std::to_string(before) + " one");
  ASSERT_EQ(Post("two"), 0) << client.LastError();
  EXPECT_EQ(Body(), std::to_string(before + 1) + " two");
}

// The same proxy as a CONNECT tunnel (FirewallType 4): its 407 names several schemes. A proxy
// that asks for nothing opens the tunnel with its first answer.
TEST_F(SquidInterop, NtlmTunnelToTheOrigin) {
  for (const char* port : {"ZENTRIK_INTEROP_SQUID_NTLM_PORT", "ZENTRIK_INTEROP_SQUID_OPEN_PORT"}) {
    SCOPED_TRACE(port);
    client.events().clear();
    client.SetInt(ZK_HTTP_PROP_FIREWALL_TYPE, 4);
    client.SetText(ZK_HTTP_PROP_FIREWALL_HOST, "127.0.0.1");
    client.SetInt(ZK_HTTP_PROP_FIREWALL_PORT, Port(port));
    client.SetText(ZK_HTTP_PROP_FIREWALL_USER, "zentrik");
    client.SetText(ZK_HTTP_PROP_FIREWALL_PASSWORD, "any");
    ASSERT_EQ(client.CallText(ZK_HTTP_METHOD_GET, Origin("/index.txt")), 0) << client.LastError();
    EXPECT_EQ(Body(), "through the proxy\n");
    bool tunnelled = false;
    for (const Event& e : client.events())
      if (e.id == ZK_HTTP_EVENT_CONNECTION_STATUS && e.Text(0) == "Firewall connection complete.")
        tunnelled = true;
    EXPECT_TRUE(tunnelled);
  }
}

}  // namespace
}  // namespace zentrik::test
