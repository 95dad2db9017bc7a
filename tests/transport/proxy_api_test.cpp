// Connections through each kind of firewall, with the scripted peer playing the proxy: the
// exact request bytes, the server's first line behind the proxy's answer, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "support/component_harness.h"
#include "support/ruviza_events.h"
#include "support/scripted_peer.h"
#include "zentrik/ruviza.h"

namespace zentrik::test {
namespace {

using namespace std::string_literals;

class ProxyTest : public ::testing::Test {
 protected:
  ProxyTest() : client(ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg) {}

  // A waiting client set up for the firewall the peer plays.
  void UseFirewall(int type, const std::string& user = {}, const std::string& password = {}) {
    peer.Start();
    SetFirewall(type, peer.port(), user, password);
  }
  void SetFirewall(int type, int port, const std::string& user, const std::string& password) {
    client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 10);
    client.SetBytes(ZK_RUVIZA_PROP_EOL, "\r\n");
    client.SetInt(ZK_RUVIZA_PROP_FIREWALL_TYPE, type);
    client.SetText(ZK_RUVIZA_PROP_FIREWALL_HOST, "127.0.0.1");
    client.SetInt(ZK_RUVIZA_PROP_FIREWALL_PORT, port);
    client.SetText(ZK_RUVIZA_PROP_FIREWALL_USER, user);
    client.SetText(ZK_RUVIZA_PROP_FIREWALL_PASSWORD, password);
  }
  int Connect(const std::string& host) {
    return client.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, host, 25);
  }
  std::string GetLine() {
    std::string line;
    EXPECT_EQ(client.CallAnswer(ZK_RUVIZA_METHOD_GET_LINE, &line), 0);
    return line;
  }
  bool Connected() { return client.GetInt(ZK_RUVIZA_PROP_CONNECTED) != 0; }
  // A tunnel that is open: the server's greeting, which came with the proxy's answer, is
  // the first line, and the session goes on through the proxy's connection.
  void ExpectTunnel() {
    EXPECT_TRUE(Connected());
    EXPECT_EQ(GetLine(), "220 ready");
    EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "QUIT"), 0);
    client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
    EXPECT_EQ(peer.Finish(), "");
  }
  // An NTLM tunnel through the proxy's script with the built-in client: open, the server's
  // greeting read, and a QUIT sent through it.
  void RunNtlmTunnel(ScriptedPeer& proxy) {
    proxy.Start();
    SetFirewall(4, proxy.port(), "DOMAIN\\user", "password");
    client.Config("UseSystemSSPI=False");
    ASSERT_EQ(Connect("mail.example"), 0) << client.LastError();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(GetLine(), "220 ready");
    EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "QUIT"), 0);
    client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
    EXPECT_EQ(proxy.Finish(), "");
  }
  // A refused tunnel: the call fails with the text, and the proxy sees the connection close.
  void ExpectRefused(int code, const std::string& text) {
    EXPECT_EQ(client.LastErrorCode(), code);
    EXPECT_EQ(client.LastError(), text);
    EXPECT_FALSE(Connected());
    EXPECT_EQ(peer.Finish(), "");
  }

  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(ProxyTest, HttpConnect) {
  peer.Expect("CONNECT mail.example:25 HTTP/1.0\r\n\r\n")
      .Send("HTTP/1.0 200 Connection established\r\nVia: test\r\n\r\n220 ready\r\n")
      .Expect("QUIT\r\n")
      .ExpectClose();
  UseFirewall(1);
  ASSERT_EQ(Connect("mail.example"), 0);
  ExpectTunnel();
}

TEST_F(ProxyTest, HttpConnectWithBasicCredentials) {
  peer.Expect(
          "CONNECT mail.example:25 HTTP/1.0\r\nProxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n\r\n")
      .Send("HTTP/1.1 200 OK\r\n\r\n")
      .Send("220 ready\r\n")
      .Expect("QUIT\r\n")
      .ExpectClose();
  UseFirewall(1, "user", "secret");
  ASSERT_EQ(Connect("mail.example"), 0);
  ExpectTunnel();
}

TEST_F(ProxyTest, Socks4) {
  peer.Expect(
          "\x04\x01\x00\x19\x7f\x00\x00\x01"
          "bob\0"s)
      .Send(
          "\x00\x5a\x00\x00\x00\x00\x00\x00"
          "220 ready\r\n"s)
      .Expect("QUIT\r\n")
      .ExpectClose();
  UseFirewall(2, "bob");
  ASSERT_EQ(Connect("127.0.0.1"), 0);
  ExpectTunnel();
}

TEST_F(ProxyTest, Socks5WithLoginAndAName) {
  peer.Expect("\x05\x02\x00\x02"s)
      .Send("\x05\x02"s)
      .Expect("\x01\x04user\x06secret"s)
      .Send("\x01\x00"s)
      .Expect("\x05\x01\x00\x03\x0cmail.example\x00\x19"s)
      // The answer names an address of its own length; all of it is the proxy's.
      .Send(
          "\x05\x00\x00\x03\x0cmail.example\x00\x19"
          "220 ready\r\n"s)
      .Expect("QUIT\r\n")
      .ExpectClose();
  UseFirewall(3, "user", "secret");
  ASSERT_EQ(Connect("*mail.example"), 0);
  ExpectTunnel();
}

// One request of the client, up to its blank line.
std::string ReadRequest(TestSocket& s) {
  std::string request;
  char c;
  while (request.size() < 4 || request.compare(request.size() - 4, 4, "\r\n\r\n") != 0) {
    if (s.Receive(&c, 1) != 1) break;
    request += c;
  }
  return request;
}

// The proxy may list its schemes in headers of their own or in one, with quoted commas in
// their parameters: the tunnel's own challenge is found either way.
TEST_F(ProxyTest, NtlmTunnelWithTheBuiltInClient) {
  const std::string challenge = "TlRMTVNTUAACAAAAAAAAAAAAAAAFgggAAQIDBAUGBwgAAAAAAAAAAA==";
  for (const std::string& offer :
       {"Proxy-Authenticate: NTLM " + challenge + "\r\nProxy-Authenticate: Basic realm=\"proxy\"",
        "Proxy-Authenticate: Basic realm=\"proxy, inner\", ntlm " + challenge}) {
    SCOPED_TRACE(offer);
    ScriptedPeer proxy;
    std::string first, second;
    proxy.Do([&](TestSocket& s) { first = ReadRequest(s); })
        .Send("HTTP/1.1 407 Proxy Authentication Required\r\n" + offer +
              "\r\nContent-Length: 4\r\n\r\ndeny")
        .Do([&](TestSocket& s) { second = ReadRequest(s); })
        .Send("HTTP/1.1 200 Connection established\r\n\r\n220 ready\r\n")
        .Expect("QUIT\r\n")
        .ExpectClose();
    RunNtlmTunnel(proxy);
    // A negotiate message, then the authenticate message that answers the challenge.
    const std::string head = "CONNECT mail.example:25 HTTP/1.0\r\nProxy-Authorization: NTLM ";
    EXPECT_EQ(first.rfind(head + "TlRMTVNTUAAB", 0), 0u) << first;
    EXPECT_EQ(second.rfind(head + "TlRMTVNTUAAD", 0), 0u) << second;
    for (const std::string& request : {first, second})
      EXPECT_NE(request.find("\r\nProxy-Connection: Keep-Alive\r\n\r\n"), std::string::npos);
  }
}

// A proxy that asks for no credentials opens the tunnel with its first answer.
TEST_F(ProxyTest, TokenTunnelThatIsNotChallengedIsOpenAtOnce) {
  for (const int type : {4, 5}) {
    SCOPED_TRACE(type);
    ScriptedPeer proxy;
    proxy.Do([](TestSocket& s) { ReadRequest(s); })
        .Send("HTTP/1.1 200 Connection established\r\nVia: test\r\n\r\n220 ready\r\n")
        .Expect("QUIT\r\n")
        .ExpectClose();
    proxy.Start();
    SetFirewall(type, proxy.port(), "user", "password");
    client.Config("UseSystemSSPI=False");
    ASSERT_EQ(Connect("mail.example"), 0) << client.LastError();
    EXPECT_EQ(GetLine(), "220 ready");
    EXPECT_EQ(client.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "QUIT"), 0);
    client.Call(ZK_RUVIZA_METHOD_DISCONNECT);
    EXPECT_EQ(proxy.Finish(), "");
  }
}

// The body of a challenge is skipped by its framing, so that none of it is read as the answer
// to the next leg: by chunks (whose data here looks like a success), or, without a length,
// up to the proxy's close, after which the next leg goes over a new connection.
TEST_F(ProxyTest, TheChallengesBodyIsSkippedByItsFramingBeforeTheNextLeg) {
  const std::string challenge = "TlRMTVNTUAACAAAAAAAAAAAAAAAFgggAAQIDBAUGBwgAAAAAAAAAAA==";
  const std::string head =
      "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: NTLM " + challenge +
      "\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n";
  for (const bool chunked : {true, false}) {
    SCOPED_TRACE(chunked ? "chunked" : "up to the close");
    ScriptedPeer proxy;
    std::string first, second;
    proxy.Do([&](TestSocket& s) { first = ReadRequest(s); });
    if (chunked) {
      proxy.Send(head + "Transfer-Encoding: chunked\r\n\r\n13\r\nHTTP/1.1 200 OK\r\n\r\n\r\n")
          .Send("0\r\nX-Cache: MISS\r\n\r\n");
    } else {
      proxy.Send(head + "\r\n<html>denied</html>").Close().Accept();
    }
    proxy.Do([&](TestSocket& s) { second = ReadRequest(s); })
        .Send("HTTP/1.1 200 Connection established\r\n\r\n220 ready\r\n")
        .Expect("QUIT\r\n")
        .ExpectClose();
    RunNtlmTunnel(proxy);
    EXPECT_EQ(second.rfind(
                  "CONNECT mail.example:25 HTTP/1.0\r\nProxy-Authorization: NTLM TlRMTVNTUAAD", 0),
              0u)
        << second;
  }
}

// A Content-Length that is no number fails the tunnel: a guess could read the next answer as
// this body.
TEST_F(ProxyTest, AChallengeWithALengthThatIsNoNumberFails) {
  peer.Do([](TestSocket& s) { ReadRequest(s); })
      .Send(
          "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: NTLM AAAA\r\n"
          "Content-Length: 12abc\r\n\r\n")
      .ExpectClose();
  UseFirewall(4, "user", "password");
  client.Config("UseSystemSSPI=False");
  EXPECT_EQ(Connect("mail.example"), 118);
  ExpectRefused(118, "Firewall error: the proxy's answer has an invalid Content-Length.");
}

// An answer of endless header lines is no proxy's: past the bound the tunnel fails and closes,
// whether the lines are long or short.
TEST_F(ProxyTest, AnEndlessProxyAnswerFails) {
  for (const std::string& line :
       {std::string("X: y\r\n"), "X: " + std::string(60000, 'y') + "\r\n"}) {
    ScriptedPeer proxy;
    proxy.Do([](TestSocket& s) { ReadRequest(s); })
        .Send("HTTP/1.1 407 Proxy Authentication Required\r\n")
        .Do([&line](TestSocket& s) {
          std::string block;
          while (block.size() < (1 << 16)) block += line;
          while (s.SendAll(block)) {
          }
        });
    proxy.Start();
    SetFirewall(4, proxy.port(), "user", "password");
    client.Config("UseSystemSSPI=False");
    EXPECT_EQ(Connect("mail.example"), 118);
    EXPECT_EQ(client.LastError(), "Firewall error: the proxy's answer is too long.");
    EXPECT_FALSE(Connected());
    EXPECT_EQ(proxy.Finish(), "");
  }
}

// A challenge the built-in client cannot answer ends the tunnel with the client's reason.
TEST_F(ProxyTest, NtlmTunnelThatCannotAnswerTheChallengeSaysWhy) {
  peer.Do([](TestSocket& s) { ReadRequest(s); })
      .Send(
          "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: NTLM AAAA\r\n"
          "Proxy-Authenticate: Basic realm=\"proxy\"\r\nContent-Length: 0\r\n\r\n")
      .ExpectClose();
  UseFirewall(4, "user", "password");
  client.Config("UseSystemSSPI=False");
  EXPECT_EQ(Connect("mail.example"), 118);
  const std::string reason =
      "Could not process server's NTLM authentication token: invalid signature.";
  const Event* error = client.Last(ZK_RUVIZA_EVENT_ERROR);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text(1), reason);
  ExpectRefused(118, reason);
}

TEST_F(ProxyTest, HttpRefusalClosesTheProxyConnection) {
  peer.Expect("CONNECT mail.example:25 HTTP/1.0\r\n\r\n")
      .Send("HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n")
      .ExpectClose();
  UseFirewall(1);
  EXPECT_EQ(Connect("mail.example"), 118);
  ExpectRefused(118, "Firewall error. HTTP/1.0 407 Proxy Authentication Required.");
}

TEST_F(ProxyTest, SocksRefusals) {
  peer.Expect("\x05\x01\x00"s)
      .Send("\x05\x00"s)
      .Expect("\x05\x01\x00\x01\x7f\x00\x00\x01\x00\x19"s)
      .Send("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00"s)
      .ExpectClose();
  UseFirewall(3);
  EXPECT_EQ(Connect("127.0.0.1"), 118);
  ExpectRefused(118, "connection refused");
}

TEST_F(ProxyTest, HostThatWouldAddHeadersIsNeverSent) {
  peer.ExpectClose();
  UseFirewall(1);
  EXPECT_EQ(Connect("mail.example HTTP/1.0\r\nX-Evil: 1\r\n"), 10022);
  EXPECT_FALSE(Connected());
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(peer.received(), "");
}

TEST_F(ProxyTest, ProxyThatNeverAnswersTimesOutTheConnect) {
  peer.Expect("CONNECT mail.example:25 HTTP/1.0\r\n\r\n").ExpectClose();
  UseFirewall(1);
  client.Config("TimeoutInMilliseconds=true");
  client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 300);
  EXPECT_EQ(Connect("mail.example"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(client.LastError(), "Timeout.");  // the close that follows keeps the reason
  EXPECT_FALSE(Connected());
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(ProxyTest, ProxyThatHangsUpEndsTheConnect) {
  peer.Expect("CONNECT mail.example:25 HTTP/1.0\r\n\r\n").Close();
  UseFirewall(1);
  EXPECT_EQ(Connect("mail.example"), 118);
  EXPECT_EQ(client.LastError(), "Firewall host disconnected.");
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test
