// The tunnel negotiation against a recording connection: the exact bytes each proxy type
// sends, and how each answer, refusal and malformed reply ends.
#include "transport/proxy_negotiation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrik {
namespace {

using namespace std::string_literals;

// Stands in for the connection: it touches no network, answers from fields a test sets beforehand,
// and records what the negotiation asks of it. Errors, the connected code, closes and reconnects
// share the one events list, so their order can be compared. Sent requests and returned bytes are
// kept apart, so their order against the events is not recorded.
class RecordingLink : public ProxyLink {
 public:
  bool negotiating = false;
  std::string host = "example.org";
  int port = 25;
  std::string eol;
  // On a little-endian host this value lies in memory as 7f 00 00 01, the four bytes the SOCKS
  // requests below are expected to carry.
  uint32_t address = 0x0100007F;  // 127.0.0.1 in network order
  bool resolves = true;
  int send_result = 0;
  std::vector<std::string> sent;
  // Its size also numbers the tokens: the first call yields TOKEN1, the second TOKEN2. Tests that
  // restart a tunnel on the same link do not clear it, so they compare the challenge asked for and
  // not the token sent.
  std::vector<std::string> tokens_asked;  // challenges given to the token chain
  int token_result = 0;
  std::string token_error;  // the exchange's text when it fails
  std::string returned;
  std::string error_text;
  std::vector<std::string> events;

  bool ProxyNegotiating() const override { return negotiating; }
  void SetProxyNegotiating(bool on) override { negotiating = on; }
  std::string_view ProxyTargetHost() const override { return host; }
  int ProxyTargetPort() const override { return port; }
  int SendToProxy(std::string_view bytes) override {
    // The view is copied into a string of its own, so the recording outlives the buffer the
    // request was built in.
    sent.emplace_back(bytes);
    return send_result;
  }
  void ProxyError(int code, std::string_view text) override {
    events.push_back("error " + std::to_string(code) + " " + std::string(text));
  }
  void ProxyConnected(int code) override { events.push_back("connected " + std::to_string(code)); }
  void DropProxyConnection() override { events.push_back("close"); }
  // Only notes the wish and reports success. No new connection calls back from here, so a test has
  // to call Start itself to play the moment when the proxy is reached again.
  int ReconnectToProxy() override {
    events.push_back("reconnect");
    return 0;
  }
  // Appends, so the bytes of several tunnels on one link pile up. Tests that run more than one
  // round compare just the tail.
  void ReturnToReceiveBuffer(std::string_view bytes) override { returned.append(bytes); }
  void SetProxyErrorText(std::string_view text) override { error_text = text; }
  std::string ProxyErrorText() const override { return error_text; }
  std::string ProxyEol() const override { return eol; }
  void SetProxyEol(std::string_view e) override { eol = e; }
  // The address is written even when resolves is false; failure is told by the return value alone.
  bool ResolveProxyTarget(uint32_t* a) override {
    *a = address;
    return resolves;
  }
  // The challenge is recorded before the result is looked at, so a failing step still shows what
  // it was asked. On failure the reason goes into error_text, where the negotiation can find it
  // through ProxyErrorText.
  int ProxyAuthToken(std::string_view, std::string_view, std::string_view,
                     std::string_view challenge, std::string* token) override {
    tokens_asked.emplace_back(challenge);
    if (token_result != 0) {
      error_text = token_error;
      return token_result;
    }
    *token = "TOKEN" + std::to_string(tokens_asked.size());
    return 0;
  }
};

// A connection's firewall settings as the negotiation sees them: the link, the shared state
// and the type and credentials, with a fresh dialogue object for every call.
struct Tunnel {
  RecordingLink link;
  // What must survive from one call to the next lives here or in the link, since the dialogue
  // object does not. Half a header block, the stage reached and the challenge are still known when
  // the next bytes come in.
  FirewallSettings::Negotiation state;
  FirewallType type = FirewallType::kNone;
  std::string user, password;

  // The object is a temporary that ends with the caller's statement. Tests thereby prove that
  // nothing needed later is kept inside it.
  ProxyNegotiation Dialogue() {
    return ProxyNegotiation(link, state, static_cast<int>(type), user, password);
  }
  void Start(FirewallType t, std::string u = {}, std::string p = {}) {
    type = t;
    user = std::move(u);
    password = std::move(p);
    Dialogue().Start();
  }
  // With line_complete set, the bytes are a line whose line break has already been taken off;
  // without it they are a raw piece of the stream that may end anywhere.
  void Feed(std::string_view bytes, bool line_complete = false) {
    Dialogue().OnData(bytes, line_complete);
  }
};

class ProxyTest : public testing::Test {
 protected:
  void Start(FirewallType type, std::string user = {}, std::string password = {}) {
    tunnel_.Start(type, std::move(user), std::move(password));
  }
  void Feed(std::string_view bytes) { tunnel_.Feed(bytes); }
  Tunnel tunnel_;
  RecordingLink& link_ = tunnel_.link;
};

TEST_F(ProxyTest, HttpConnectRequests) {
  Start(FirewallType::kHttpConnect);
  ASSERT_EQ(link_.sent.size(), 1u);
  EXPECT_EQ(link_.sent[0], "CONNECT example.org:25 HTTP/1.0\r\n\r\n");
  // Starting again on the same link adds to sent, so the second request is at index 1. Credentials
  // go out with this first request, without waiting for the proxy to ask.
  Start(FirewallType::kHttpConnect, "user", "pass");
  EXPECT_EQ(link_.sent[1],
            "CONNECT example.org:25 HTTP/1.0\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n");
}

TEST_F(ProxyTest, HttpConnectSuccessReturnsWhatFollowsTheHeaders) {
  Start(FirewallType::kHttpConnect);
  Feed("HTTP/1.0 200 Connection established\r\nVia: x\r");  // the terminator arrives split
  EXPECT_TRUE(link_.events.empty());
  // The blank line is complete only when this piece joins the kept "\r": "Via: x\r" and "\n\r\n"
  // make the CR LF CR LF. What follows belongs to the server and must be handed back, or its
  // greeting would be lost.
  Feed("\n\r\n220 server ready\r\n");
  EXPECT_EQ(link_.events, (std::vector<std::string>{"connected 0"}));
  EXPECT_EQ(link_.returned, "220 server ready\r\n");
  EXPECT_FALSE(link_.negotiating);
}

TEST_F(ProxyTest, HttpConnectRefusalClosesTheConnection) {
  Start(FirewallType::kHttpConnect);
  const std::string answer = "HTTP/1.0 407 Proxy Authentication Required\r\nX: y\r\n\r\n";
  Feed(answer);
  // The error event carries the whole answer with its headers, while the error text holds just the
  // status line. The failure is reported first and the connection dropped last.
  EXPECT_EQ(link_.events,
            (std::vector<std::string>{"error 118 " + answer, "connected 118", "close"}));
  EXPECT_EQ(link_.error_text, "Firewall error. HTTP/1.0 407 Proxy Authentication Required.");
  EXPECT_TRUE(link_.returned.empty());
}

TEST_F(ProxyTest, HttpTunnelsRefuseAHostThatCouldAddHeaders) {
  for (FirewallType type : {FirewallType::kHttpConnect, FirewallType::kHttpConnectNtlm,
                            FirewallType::kHttpConnectNegotiate}) {
    // The host is pasted into the request line, where a space would end the target and a CR LF
    // would start a header. Space, tab, line breaks and DEL are therefore refused before a byte is
    // sent, with 10022 instead of the 118 used when a proxy refuses.
    for (const char* host : {"a.org\r\nX-Injected: 1", "a b", "a\tb", "a\x7f"}) {
      Tunnel t;
      t.link.host = host;
      t.Start(type, "u", "p");
      const RecordingLink& link = t.link;
      EXPECT_TRUE(link.sent.empty()) << host;
      ASSERT_EQ(link.events.size(), 3u);
      EXPECT_EQ(link.events[1], "connected 10022");
      EXPECT_EQ(link.events[2], "close");
    }
  }
}

TEST_F(ProxyTest, AProxyAnswerThatNeverEndsFails) {
  Start(FirewallType::kHttpConnect);
  Feed("HTTP/1.1 200 OK\r\nX-Long: ");
  const std::string block(1 << 20, 'x');
  // The header line never ends, so the kept bytes grow by 1 MiB a round. The loop stops once the
  // negotiation gives up, which pins the bound to at most about 17 MiB and not to an exact figure.
  for (int i = 0; i < 17 && link_.negotiating; ++i) Feed(block);
  EXPECT_FALSE(link_.negotiating);
  EXPECT_EQ(link_.error_text, "Firewall error: the proxy's answer is too long.");
  EXPECT_EQ(link_.events.back(), "close");
}

TEST_F(ProxyTest, Socks4RequestAndAnswers) {
  Start(FirewallType::kSocks4, "bob");
  ASSERT_EQ(link_.sent.size(), 1u);
  // Version 4, command 1, port 0x0019 = 25, the address, then the user name ended by a NUL. The
  // literal is split because "\x01b" would be read as the single byte 0x1b, and the s suffix keeps
  // the embedded NULs.
  EXPECT_EQ(link_.sent[0],
            "\x04\x01\x00\x19\x7f\x00\x00\x01"
            "bob\0"s);
  Feed("\x00\x5a\x00\x00\x00\x00\x00"s);
  EXPECT_TRUE(link_.events.empty());  // seven bytes are not an answer yet
  Feed(
      "\x00"
      "220 hi\r\n"s);
  EXPECT_EQ(link_.events, (std::vector<std::string>{"connected 0"}));
  EXPECT_EQ(link_.returned, "220 hi\r\n");

  // In the last row the byte 0xC8 must be reported as 200, so the answer code has to be read as
  // unsigned even where char is signed.
  const struct {
    char answer;
    const char* text;
  } kRefusals[] = {
      {91, "firewall request rejected or failed"},
      {92, "firewall request rejected because identd is not available"},
      {93, "firewall request rejected because identd reports different user"},
      {'\xC8', "unknown firewall error: 200"},
  };
  for (const auto& r : kRefusals) {
    Tunnel t;
    t.Start(FirewallType::kSocks4);
    t.Feed("\x00"s + r.answer + "\x00\x00\x00\x00\x00\x00"s);
    const RecordingLink& link = t.link;
    EXPECT_EQ(link.events,
              (std::vector<std::string>{"error 118 "s + r.text, "connected 118", "close"}));
    EXPECT_EQ(link.error_text, r.text);
  }
}

TEST_F(ProxyTest, Socks4UnresolvableTargetFailsBeforeSending) {
  // A SOCKS4 request carries the target as an address, so the lookup comes before the request and
  // its failure leaves nothing to send. The flag has to be set before Start for that reason.
  link_.resolves = false;
  Start(FirewallType::kSocks4);
  EXPECT_TRUE(link_.sent.empty());
  EXPECT_EQ(link_.events, (std::vector<std::string>{"error 118 ", "connected 118", "close"}));
}

TEST_F(ProxyTest, Socks5GreetingOffersLoginOnlyWithBothParts) {
  // A user without a password offers one method, 0 (no login). With both parts two methods are
  // offered, 0 and 2, and the proxy picks.
  Start(FirewallType::kSocks5, "user");
  EXPECT_EQ(link_.sent.back(), "\x05\x01\x00"s);
  Start(FirewallType::kSocks5, "user", "pw");
  EXPECT_EQ(link_.sent.back(), "\x05\x02\x00\x02"s);
}

TEST_F(ProxyTest, Socks5WithLoginAndName) {
  // The leading star asks for the name to be passed on for the proxy to resolve. It is stripped
  // before sending: "mail.example.org" has 16 characters, hence the length byte 0x10. A host
  // without the star goes out as a resolved address, as the next test shows.
  link_.host = "*mail.example.org";
  Start(FirewallType::kSocks5, "user", "pw");
  Feed("\x05\x02"s);
  EXPECT_EQ(link_.sent.back(), "\x01\x04user\x02pw"s);
  Feed("\x01\x00"s);
  EXPECT_EQ(link_.sent.back(), "\x05\x01\x00\x03\x10mail.example.org\x00\x19"s);
  // Success with a name in the answer: all 7 + 4 bytes are consumed, not just 10.
  Feed(
      "\x05\x00\x00\x03\x04"s
      "abcd"
      "\x00"s);
  // Ten bytes have arrived, the full size of an answer with an IPv4 address, but this one needs 4
  // + 1 + 4 + 2 = 11. Connecting here would pass the last port byte, 0x19, to the application as
  // server data.
  EXPECT_TRUE(link_.events.empty());
  Feed(
      "\x19"
      "+OK\r\n"s);
  EXPECT_EQ(link_.events, (std::vector<std::string>{"connected 0"}));
  EXPECT_EQ(link_.returned, "+OK\r\n");
}

TEST_F(ProxyTest, Socks5AnswersOfEachAddressTypeAreConsumedWhole) {
  // The answers are 4 + 4 + 2 = 10 bytes for IPv4, 4 + 16 + 2 = 22 for IPv6, and 4 + 1 + 0 + 2 = 7
  // for an empty name. The last is shorter than an IPv4 answer, so waiting for ten bytes before
  // looking at the type would be wrong.
  const struct {
    std::string answer;
  } kCases[] = {
      {"\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x19"s},
      {"\x05\x00\x00\x04"s + std::string(16, '\x01') + "\x00\x19"s},
      {"\x05\x00\x00\x03\x00\x00\x19"s},
  };
  for (const auto& c : kCases) {
    Tunnel t;
    t.Start(FirewallType::kSocks5);
    t.Feed("\x05\x00"s);
    const RecordingLink& link = t.link;
    EXPECT_EQ(link.sent.back(), "\x05\x01\x00\x01\x7f\x00\x00\x01\x00\x19"s);
    t.Feed(c.answer + "data");
    EXPECT_EQ(link.events, (std::vector<std::string>{"connected 0"}));
    EXPECT_EQ(link.returned, "data");
  }
}

TEST_F(ProxyTest, Socks5Failures) {
  const struct {
    std::string greeting;
    std::string after;
    const char* text;
  } kCases[] = {
      {"\x05\xff"s, "", "no acceptable firewall authentication methods"},
      {"\x05\x01"s, "", "unknown firewall authentication method"},
      {"\x05\x02"s, "\x01\xfe"s, "firewall authentication failed: -2"},
      {"\x05\x00"s, "\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00"s, "connection refused"},
      {"\x05\x00"s, "\x05\x08\x00\x01\x00\x00\x00\x00\x00\x00"s, "address type not supported"},
      {"\x05\x00"s, "\x05\x63\x00\x01\x00\x00\x00\x00\x00\x00"s, "unknown firewall error: 99"},
  };
  for (const auto& c : kCases) {
    Tunnel t;
    t.Start(FirewallType::kSocks5, "u", "p");
    t.Feed(c.greeting);
    if (!c.after.empty()) t.Feed(c.after);
    const RecordingLink& link = t.link;
    EXPECT_EQ(link.events,
              (std::vector<std::string>{"error 118 "s + c.text, "connected 118", "close"}));
    EXPECT_EQ(link.error_text, c.text);
  }
}

TEST_F(ProxyTest, Socks5NameTooLongForTheRequestFails) {
  // The request gives the length of the name in one byte, so 255 is the limit and these 256
  // characters do not fit. The failure shows only after the greeting is answered, because the name
  // belongs to the second request.
  link_.host = "*" + std::string(256, 'a');
  Start(FirewallType::kSocks5);
  Feed("\x05\x00"s);
  EXPECT_EQ(link_.sent.size(), 1u);  // only the greeting
  ASSERT_EQ(link_.events.size(), 3u);
  EXPECT_EQ(link_.events[1], "connected 118");
}

TEST_F(ProxyTest, UnknownTypeFailsWith118) {
  Start(static_cast<FirewallType>(6));
  EXPECT_TRUE(link_.sent.empty());
  EXPECT_EQ(link_.events, (std::vector<std::string>{"error 118 Unknown firewall type.",
                                                    "connected 118", "close"}));
}

// The second request of an NTLM tunnel, with the recorder's second token.
constexpr char kSecondLeg[] =
    "CONNECT example.org:25 HTTP/1.0\r\nProxy-Authorization: NTLM TOKEN2\r\n"
    "Proxy-Connection: Keep-Alive\r\n\r\n";

// Every test here begins with the first leg already sent: sent[0] holds TOKEN1 and the proxy's
// answer is awaited.
class TokenTunnelTest : public ProxyTest {
 protected:
  void SetUp() override {
    // Set before Start, which saves the line end and replaces it with CR LF. A value other than CR
    // LF makes the later restoring visible.
    link_.eol = "\n";
    Start(FirewallType::kHttpConnectNtlm, "DOM\\user", "pw");
  }
};

TEST_F(TokenTunnelTest, TwoRequestsThenTunnel) {
  EXPECT_EQ(link_.eol, "\r\n");  // lines cut at CR LF while negotiating
  ASSERT_EQ(link_.sent.size(), 1u);
  EXPECT_EQ(link_.sent[0],
            "CONNECT example.org:25 HTTP/1.0\r\nProxy-Authorization: NTLM TOKEN1\r\n"
            "Proxy-Connection: Keep-Alive\r\n\r\n");
  // The scheme is offered twice, in this piece and in the next; the later challenge is the one
  // used, and the header name matches in lower case too. Of the five body bytes two come with the
  // headers, so the second request must wait for "cde".
  Feed("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: NTLM first\r\n");
  Feed("proxy-authenticate: NTLM CHALLENGE\r\nContent-Length: 5\r\n\r\nab");
  EXPECT_EQ(link_.sent.size(), 1u);
  Feed("cde");  // the body ends without a line break
  ASSERT_EQ(link_.sent.size(), 2u);
  EXPECT_EQ(link_.tokens_asked.back(), "CHALLENGE");
  EXPECT_EQ(link_.sent[1], kSecondLeg);
  Feed("HTTP/1.1 200 OK\r\nVia: p\r\n\r\nSSH-2.0");
  EXPECT_EQ(link_.events, (std::vector<std::string>{"connected 0"}));
  EXPECT_EQ(link_.returned, "SSH-2.0");
  EXPECT_EQ(link_.eol, "\n");
}

// A proxy offers several schemes, in headers of their own or in one; the tunnel's own holds
// the challenge, wherever it stands.
TEST_F(TokenTunnelTest, TheChallengeOfTheTunnelsSchemeIsTakenAmongSeveral) {
  for (const char* headers :
       {"Proxy-Authenticate: NTLM C1\r\nProxy-Authenticate: Basic realm=x\r\n",
        "Proxy-Authenticate: Basic realm=x\r\nproxy-authenticate: ntlm C1\r\n"
        "Proxy-Authenticate: Negotiate N\r\n",
        "Proxy-Authenticate: Negotiate N, Basic realm=\"x, NTLM C2\", NTLM C1\r\n"}) {
    SCOPED_TRACE(headers);
    link_.sent.clear();
    // Without the reset, Start would take up the unfinished negotiation, as it does after a
    // reconnect, instead of opening with a first leg. The saved line end is dropped as well, so
    // rounds that reset the state do not check it.
    tunnel_.state = {};
    Start(FirewallType::kHttpConnectNtlm, "DOM\\user", "pw");
    Feed("HTTP/1.1 407 x\r\n"s + headers + "Content-Length: 0\r\n\r\n");
    ASSERT_EQ(link_.sent.size(), 2u);
    EXPECT_EQ(link_.tokens_asked.back(), "C1");
  }
}

// A token that cannot be made ends the tunnel with the exchange's own reason.
TEST_F(TokenTunnelTest, AFailedTokenStepKeepsTheExchangesText) {
  // Set after the first token was made in SetUp, so it is the answer to the challenge that fails.
  // The step's own code, 270, is not passed on; the tunnel reports 118 with the step's text.
  link_.token_result = 270;
  link_.token_error = "Could not process server's NTLM authentication token: invalid signature.";
  Feed("HTTP/1.1 407 x\r\nProxy-Authenticate: NTLM AAAA\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(link_.events,
            (std::vector<std::string>{"error 118 " + link_.token_error, "connected 118", "close"}));
  EXPECT_EQ(link_.error_text, link_.token_error);
}

TEST_F(TokenTunnelTest, EmptyBodyIsCompleteWhenTheHeadersEnd) {
  // No body byte will follow to trigger the next step, so the second request has to go out at the
  // blank line itself.
  Feed("HTTP/1.1 407 x\r\nProxy-Authenticate: NTLM C\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(link_.sent.size(), 2u);
}

TEST_F(TokenTunnelTest, LinesCutByTheConnectionAreJoined) {
  // The connection hands lines without their CR LF; the stream is the same.
  tunnel_.Feed("HTTP/1.1 407 x", true);
  tunnel_.Feed("Proxy-Authenticate: NTLM C", true);
  tunnel_.Feed("Content-Length: 0", true);
  // An empty complete line is the blank line that ends the headers.
  tunnel_.Feed("", true);
  EXPECT_EQ(link_.sent.size(), 2u);
  EXPECT_EQ(link_.tokens_asked.back(), "C");
}

// The challenge's body is skipped by its framing, as the HTTP engine reads a body: by chunks
// (their data may hold line breaks, their sizes extensions, the last a trailer) or by a
// Content-Length with leading zeros. Only then does the next leg go out.
TEST_F(TokenTunnelTest, TheChallengesBodyIsSkippedByItsFraming) {
  struct Case {
    const char* framing;
    std::vector<std::string> body;  // fed one after another
  };
  // In the first case "ab\r\nc" is the 5-byte chunk, and 1B is 27: 15 for the status line, 4 for
  // the line breaks and 8 digits. In the second, chunking overrides the Content-Length, which
  // would have ended the body after "2\r\nab". In the third, 0005 is five bytes: four in the first
  // piece and one in the second.
  const Case cases[] = {
      {"Transfer-Encoding: chunked\r\n",
       {"5;ext=1\r\nab\r\n", "c\r\n", "1B\r\nHTTP/1.1 200 OK\r\n\r\n01234567\r\n", "0\r\n",
        "X-Sum: 1\r\nX-More: 2\r\n", "\r\n"}},
      {"Content-Length: 5\r\nTransfer-Encoding: identity, Chunked \r\n", {"2\r\nab\r\n0\r\n\r\n"}},
      {"Content-Length: 0005\r\n", {"a\r\nb", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framing);
    link_.sent.clear();
    link_.events.clear();
    tunnel_.state = {};
    Start(FirewallType::kHttpConnectNtlm, "DOM\\user", "pw");
    Feed("HTTP/1.1 407 x\r\nProxy-Authenticate: NTLM C\r\n"s + c.framing + "\r\n");
    for (const std::string& piece : c.body) {
      // Checked before every piece, so the next leg is shown to wait for the very last one,
      // trailer and final blank line included.
      EXPECT_EQ(link_.sent.size(), 1u) << "before " << piece;
      Feed(piece);
    }
    ASSERT_EQ(link_.sent.size(), 2u);
    EXPECT_EQ(link_.tokens_asked.back(), "C");
    Feed("HTTP/1.1 200 OK\r\n\r\n220 ready\r\n");
    EXPECT_EQ(link_.events, (std::vector<std::string>{"connected 0"}));
    EXPECT_EQ(link_.returned.substr(link_.returned.size() - 11), "220 ready\r\n");
  }
}

// A length that is no number, or a chunk size that is none, breaks the framing: the tunnel
// fails rather than guess where the next answer starts.
TEST_F(TokenTunnelTest, ABrokenChallengeFramingFails) {
  const std::string length_text =
      "Firewall error: the proxy's answer has an invalid Content-Length.";
  const std::string chunk_text = "Firewall error: the proxy's answer has an invalid chunk.";
  // Two lengths that disagree are as bad as one that is no number. In the last row the chunk ends
  // after "ab", so the "c" stands where its line break must be.
  const std::pair<std::string, std::string> cases[] = {
      {"Content-Length: 5x\r\n\r\n", length_text},
      {"Content-Length: -1\r\n\r\n", length_text},
      {"Content-Length: \r\n\r\n", length_text},
      {"Content-Length: 4\r\nContent-Length: 5\r\n\r\n", length_text},
      {"Transfer-Encoding: chunked\r\n\r\nzz\r\n", chunk_text},
      {"Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", chunk_text},
  };
  for (const auto& [answer, text] : cases) {
    SCOPED_TRACE(answer);
    link_.sent.clear();
    link_.events.clear();
    tunnel_.state = {};
    Start(FirewallType::kHttpConnectNtlm, "DOM\\user", "pw");
    Feed("HTTP/1.1 407 x\r\nProxy-Authenticate: NTLM C\r\n" + answer);
    EXPECT_EQ(link_.sent.size(), 1u);
    EXPECT_EQ(link_.events,
              (std::vector<std::string>{"error 118 " + text, "connected 118", "close"}));
    EXPECT_EQ(link_.error_text, text);
    EXPECT_FALSE(link_.negotiating);
  }
}

// A challenge without a length ends with the proxy's close: the next leg goes over a new
// connection, carrying the answer to that challenge.
TEST_F(TokenTunnelTest, AChallengeWithoutFramingMovesTheNextLegToANewConnection) {
  Feed("HTTP/1.0 407 x\r\nProxy-Authenticate: NTLM C\r\n\r\n<html>denied</html>");
  // The reconnect is asked for while the answer is being read, without waiting for the close to be
  // reported. Neither an error nor a connected event is raised, since the negotiation is still
  // under way.
  EXPECT_EQ(link_.events, (std::vector<std::string>{"reconnect"}));
  EXPECT_EQ(link_.sent.size(), 1u);
  // The state is kept on purpose: this Start finds the stored challenge and sends the second leg,
  // where a fresh state would send the first.
  tunnel_.Dialogue().Start();  // the new connection is up
  ASSERT_EQ(link_.sent.size(), 2u);
  EXPECT_EQ(link_.tokens_asked.back(), "C");
  EXPECT_EQ(link_.sent[1], kSecondLeg);
  Feed("HTTP/1.1 200 OK\r\n\r\n");
  EXPECT_EQ(link_.events, (std::vector<std::string>{"reconnect", "connected 0"}));
  EXPECT_EQ(link_.eol, "\n");
}

TEST_F(TokenTunnelTest, RefusalsCloseAndRestoreTheLineEnd) {
  // The status line alone settles a refusal; no blank line is needed. With no challenge seen the
  // error event has an empty text, and the reason stands in the error text.
  Feed("HTTP/1.1 403 Forbidden\r\n");
  EXPECT_EQ(link_.events, (std::vector<std::string>{"error 118 ", "connected 118", "close"}));
  EXPECT_EQ(link_.error_text, "Firewall error: 403 Forbidden");
  EXPECT_EQ(link_.eol, "\n");
}

TEST_F(TokenTunnelTest, SecondRefusalReportsTheChallenge) {
  Feed("HTTP/1.1 407 x\r\nProxy-Authenticate: NTLM C\r\nContent-Length: 0\r\n\r\n");
  // Once a challenge has been answered, another 407 is a refusal and not a new round. The error
  // event then carries the challenge that was answered, here C.
  Feed("HTTP/1.1 407 Denied again\r\n");
  EXPECT_EQ(link_.events, (std::vector<std::string>{"error 118 C", "connected 118", "close"}));
  EXPECT_EQ(link_.error_text, "Firewall error: 407 Denied again");
}

// A proxy that asks for no credentials opens the tunnel with its first answer: no second leg.
TEST_F(TokenTunnelTest, AFirstAnswerOf2xxOpensTheTunnel) {
  Feed("HTTP/1.1 200 OK\r\n\r\n220 ready\r\n");
  EXPECT_EQ(link_.sent.size(), 1u);
  EXPECT_EQ(link_.events, (std::vector<std::string>{"connected 0"}));
  EXPECT_EQ(link_.error_text, "");
  EXPECT_EQ(link_.returned.substr(link_.returned.size() - 11), "220 ready\r\n");
}

TEST_F(TokenTunnelTest, CloseWhileNegotiatingRestoresTheLineEnd) {
  // The close comes while the first answer is still awaited. The connection must get back its own
  // line end and leave the negotiating state, or later data would be cut and routed as the
  // proxy's.
  tunnel_.Dialogue().OnClosed();
  EXPECT_EQ(link_.eol, "\n");
  EXPECT_FALSE(link_.negotiating);
}

}  // namespace
}  // namespace zentrik
