// RUViza through real proxies (SOCKS5 with a login, SOCKS4, HTTP CONNECT with Basic) to a
// RUDadere server in the same process that greets every client and echoes its lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/rudadere_events.h"
#include "support/ruviza_events.h"
#include "zentrik/rudadere.h"
#include "zentrik/ruviza.h"

namespace zentrik::test {
namespace {

// The fixture runs a line server and a client in one process, and the client reaches the server
// through an external proxy whose port comes from the environment. SetUp starts the server and
// stores the port it got; a test then selects a proxy with UseFirewall and connects. In a good
// session the greeting is read first, then one line is sent and its echo read, which proves the
// tunnel in both directions. The refusal tests expect the connect call to fail and the client to
// stay unconnected.
int PortFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

class ProxyInterop : public ::testing::Test {
 protected:
  // The server is declared before the client, so it is built first and destroyed last.
  ProxyInterop()
      : server(ZK_TEST_ENTRY_POINTS(RUDadere), RudadereTextArg),
        client(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg) {}

  void SetUp() override {
    // The handler is in place before listening starts, so no client can connect without being
    // greeted. Argument 0 is the connection to answer on.
    server.OnEvent([this](const Event& e) {
      if (e.id == ZK_RUDADERE_EVENT_CONNECTED) SendLine(e.Int(0), "220 ready");
      if (e.id == ZK_RUDADERE_EVENT_DATA_IN) SendLine(e.Int(0), "echo " + e.Text(1));
    });
    server.SetBytes(ZK_RUDADERE_PROP_DEFAULT_EOL, "\r\n");
    server.SetText(ZK_RUDADERE_PROP_LOCAL_HOST, "127.0.0.1");
    ASSERT_EQ(server.SetInt(ZK_RUDADERE_PROP_LISTENING, 1), 0) << server.LastError();
    // No port was asked for, so the actual one can be read only once the server listens.
    port_ = server.GetInt(ZK_RUDADERE_PROP_LOCAL_PORT);
    client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
    client.SetBytes(ZK_RUVIZA_PROP_EOL, "\r\n");
  }
  void SendLine(int id, const std::string& text) {
    // The text is passed as a raw pointer; the caller's string lives until the call returns.
    int64_t args[2] = {id, static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str()))};
    RUDadere_Do(server.object(), ZK_RUDADERE_METHOD_SEND_LINE, 2, args, nullptr);
  }
  void UseFirewall(int type, const char* port_variable, const std::string& user,
                   const std::string& password) {
    const int port = PortFromEnvironment(port_variable);
    ASSERT_NE(port, 0) << port_variable << " is not set: run through scripts/interop";
    client.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, type);
    client.SetText(ZK_RUVIZA_PROP_FIREWALL_HOST, "127.0.0.1");
    client.SetInt(ZK_RUVIZA_PROP_FIREWALL_PORT, port);
    client.SetText(ZK_RUVIZA_PROP_FIREWALL_USER, user);
    client.SetText(ZK_RUVIZA_PROP_FIREWALL_PASSWORD, password);
  }
  // This is the final target that the proxy is asked to reach, not the proxy's own address.
  int Connect() { return client.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", port_); }
  std::string GetLine() {
    std::string line;
    // A fatal assertion needs a void function, so a failed read is recorded here and the line is
    // returned as it stands.
    EXPECT_EQ(client.CallAnswer(ZK_RUVIZA_METHOD_GET_LINE, &line), 0) << client.LastError();
    return line;
  }
  // The greeting and one echo through the tunnel.
  void ExpectSession() {
    ASSERT_EQ(Connect(), 0) << client.LastError();
    // The greeting was sent on connection and comes first in the stream; skipping it would make
    // the next read return it in place of the echo.
    EXPECT_EQ(GetLine(), "220 ready");
    EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "hello through the proxy"), 0);
    EXPECT_EQ(GetLine(), "echo hello through the proxy");
    EXPECT_EQ(client.Call(ZK_RUVIZA_METHOD_DISCONNECT), 0);
  }

  ComponentHarness server;
  ComponentHarness client;
  int port_ = 0;
};

TEST_F(ProxyInterop, Socks5WithLogin) {
  // The first argument selects the proxy kind: these tests use 3 for SOCKS5, 2 for SOCKS4 and 1
  // for HTTP CONNECT.
  UseFirewall(3, "ZENTRIK_INTEROP_SOCKS5_PORT", "zentrik", "tunnel-pass");
  ExpectSession();
}

TEST_F(ProxyInterop, Socks5RefusesAWrongPassword) {
  UseFirewall(3, "ZENTRIK_INTEROP_SOCKS5_PORT", "zentrik", "wrong");
  EXPECT_EQ(Connect(), 118);
  // Only the start of the message is compared; the detail after the colon is left open.
  EXPECT_EQ(client.LastError().rfind("firewall authentication failed: ", 0), 0u)
      << client.LastError();
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_CONNECTED), 0);
}

TEST_F(ProxyInterop, Socks4) {
  // SOCKS4 carries a user name but has no password field, so the password stays empty.
  UseFirewall(2, "ZENTRIK_INTEROP_SOCKS4_PORT", "nobody", "");
  ExpectSession();
}

TEST_F(ProxyInterop, HttpConnectWithBasic) {
  UseFirewall(1, "ZENTRIK_INTEROP_HTTP_PROXY_PORT", "zentrik", "tunnel-pass");
  ExpectSession();
}

TEST_F(ProxyInterop, HttpConnectWithoutCredentialsIsRefused) {
  UseFirewall(1, "ZENTRIK_INTEROP_HTTP_PROXY_PORT", "", "");
  EXPECT_EQ(Connect(), 118);
  // The proxy's own status line must appear inside the error text, while the code is the same 118
  // as for the SOCKS5 refusal.
  EXPECT_EQ(client.LastError(), "Firewall error. HTTP/1.0 407 Proxy Authentication Required.");
  EXPECT_EQ(client.GetInt(ZK_RUVIZA_PROP_CONNECTED), 0);
}

}  // namespace
}  // namespace zentrik::test
