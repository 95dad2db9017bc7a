// HTTP through its public header, against the scripted peer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/component_harness.h"
#include "support/http_events.h"
#include "support/scripted_peer.h"
#include "zentrik/http.h"

namespace zentrik::test {
namespace {

// "hello compressed world, " 20 times, as gzip (no name, mtime 0) and as raw deflate.
const std::string kPlain = [] {
  // Twenty repeats of a 24-character phrase make 480 bytes. kGzip and kDeflate expand to exactly
  // this text, so a change here needs both of them made anew.
  std::string s;
  for (int i = 0; i < 20; ++i) s += "hello compressed world, ";
  return s;
}();
// The length is given because the data holds zero bytes, where a C string would stop. It adds up
// as a 10-byte header, the same 31 bytes as kDeflate and an 8-byte trailer: 10 + 31 + 8 = 49.
const std::string kGzip(
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\x48\xcd\xc9\xc9\x57\x48\xce\xcf\x2d\x28\x4a"
    "\x2d\x2e\x4e\x4d\x51\x28\xcf\x2f\xca\x49\xd1\x51\xc8\x18\x15\x1f\x16\xe2\x00\x73\x3f\x06"
    "\xdc\xe0\x01\x00\x00",
    49);
// The last byte is a zero, which the explicit length keeps.
const std::string kDeflate(
    "\xcb\x48\xcd\xc9\xc9\x57\x48\xce\xcf\x2d\x28\x4a\x2d\x2e\x4e\x4d\x51\x28\xcf\x2f\xca\x49"
    "\xd1\x51\xc8\x18\x15\x1f\x16\xe2\x00",
    31);

// Content-Length goes after the given headers, so tests see it as the last Header event. The
// headers must be empty or end with a line break, or the two would run together.
std::string Reply(std::string status, std::string headers, std::string body) {
  return "HTTP/1.1 " + status + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A peer step that reads one request head, and `body` bytes after it, into *out.
std::function<void(TestSocket&)> ReadRequest(std::string* out, size_t body = 0) {
  // The step keeps the pointer and fills the string later, on the peer's thread, so the string
  // must outlive the script. Reading byte by byte stops exactly at the blank line and leaves what
  // follows to the next step.
  return [out, body](TestSocket& s) {
    out->clear();
    char c;
    while (out->find("\r\n\r\n") == std::string::npos && s.Receive(&c, 1) == 1) out->push_back(c);
    const size_t head = out->size();
    while (out->size() < head + body && s.Receive(&c, 1) == 1) out->push_back(c);
  };
}

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TEMP");
  if (!dir) dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/" + name;
}

// Binary mode keeps line breaks as they are on disk. A file that cannot be opened reads as an
// empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives a test its own component and a scripted peer on the loopback. The test lists the peer's
// steps, calls Start, makes requests through client and ends with Finish, whose empty answer means
// that the script ran as written. Compare requests_ after Finish, since the peer's thread fills
// it.
class HttpTest : public ::testing::Test {
 protected:
  HttpTest() : client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg) {
    // A positive timeout lets a call run to the end of its request; the non-blocking test sets -1
    // instead.
    client.SetInt(ZK_HTTP_PROP_TIMEOUT, 10);
  }

  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  std::string Host() { return "Host: 127.0.0.1:" + std::to_string(peer.port()) + "\r\n"; }
  // The head the engine sends for a plain GET with the default settings; `before_agent`
  // holds the header lines that come before User-Agent.
  std::string GetHead(const std::string& path, const std::string& before_agent = "") {
    // Compared byte for byte with what the peer read, so header order matters: Host, the extra
    // lines, User-Agent, Connection. It fits requests made with KeepAlive off, which announce the
    // close.
    return "GET " + path + " HTTP/1.1\r\n" + Host() + before_agent +
           "User-Agent: Brelmont Zentrik HTTP/S Component - zentrik.example\r\n"
           "Connection: close\r\n\r\n";
  }
  // "Name=value" sets and "Name" alone asks. The result code is dropped; a test that needs it
  // calls CallText itself.
  std::string Config(const std::string& setting) {
    std::string answer;
    client.CallText(ZK_HTTP_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  // A peer step that keeps one request (its head and `body` bytes) in requests_.
  std::function<void(TestSocket&)> Capture(size_t body = 0) {
    // The request is stored once it has been read whole, so requests_ follows the order in which
    // the peer took them. Pass the size of an expected body, or it stays unread on the connection.
    return [this, body](TestSocket& s) {
      std::string request;
      ReadRequest(&request, body)(s);
      requests_.push_back(request);
    };
  }
  // A peer step that reads and drops one request head.
  std::function<void(TestSocket&)> Drop() { return ReadRequest(&dropped_); }
  int Get(const std::string& path) { return client.CallText(ZK_HTTP_METHOD_GET, Url(path)); }
  // Turns the recorded events into short lines, so that a test can compare a whole sequence at
  // once. Events not named here are left out. In a Transfer line the first number is the
  // direction: 0 for sent bytes, 1 for received ones.
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (const Event& e : client.events()) {
      switch (e.id) {
        case ZK_HTTP_EVENT_STATUS:
          out.push_back("Status " + std::to_string(e.Int(1)));
          break;
        case ZK_HTTP_EVENT_HEADER:
          out.push_back("Header " + e.Text(0));
          break;
        case ZK_HTTP_EVENT_START_TRANSFER:
          out.push_back("Start " + std::to_string(e.Int(0)));
          break;
        case ZK_HTTP_EVENT_TRANSFER:
          out.push_back("Transfer " + std::to_string(e.Int(0)) + " " + e.Text(3));
          break;
        case ZK_HTTP_EVENT_END_TRANSFER:
          out.push_back("End " + std::to_string(e.Int(0)));
          break;
        case ZK_HTTP_EVENT_REDIRECT:
          out.push_back("Redirect " + e.Text(0));
          break;
        default:
          break;
      }
    }
    return out;
  }

  // Both are written by the peer's steps, so they are declared before peer and are destroyed after
  // it.
  std::string dropped_;
  std::vector<std::string> requests_;
  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(HttpTest, GetSendsTheHeadAndReadsTheReplyWithItsEvents) {
  peer.Do(Capture())
      .Send(Reply("200 OK", "Content-Type: text/plain\r\nX-Long: one\r\n two\r\n", "hello"))
      .ExpectClose();
  peer.Start();
  EXPECT_EQ(Get("/a?b=1"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(requests_.at(0), GetHead("/a?b=1"));
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "hello");
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_STATUS_LINE), "HTTP/1.1 200 OK");
  // The folded line " two" belongs to X-Long here, which makes three headers, although it raises a
  // Header event of its own with an empty name below.
  ASSERT_EQ(client.GetInt(ZK_HTTP_PROP_PARSED_HEADER_COUNT), 3);
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_TRANSFERRED_HEADERS),
            "Content-Type: text/plain\r\nX-Long: one\r\n two\r\nContent-Length: 5\r\n");
  EXPECT_TRUE(client.GetInt(ZK_HTTP_PROP_IDLE));
  // No line says "Transfer 0": without DebugTrace the outgoing head raises no Transfer event.
  const std::vector<std::string> expected = {
      "Status 200", "Header Content-Type", "Header X-Long", "Header ", "Header Content-Length",
      "Start 1",    "Transfer 1 hello",    "End 1"};
  EXPECT_EQ(Order(), expected);
}

TEST_F(HttpTest, DefaultsAndHeaderIndexErrors) {
  // Index errors of the reply's header list.
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_PARSED_HEADER_FIELD), "");
  // There is no reply yet, so the index is out of range: the text comes back empty and the code
  // tells why.
  EXPECT_EQ(client.LastErrorCode(), 432);
  // A freshly made object's defaults.
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_URL_SCHEME), "http");
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_URL_PORT), 80);
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_PROXY_PORT), 80);
  EXPECT_EQ(Config("HTTPVersion"), "1.1");
  EXPECT_EQ(Config("AcceptEncoding"), "gzip, deflate");
  EXPECT_EQ(Config("MaxTransferredData"), "65536");
  EXPECT_EQ(Config("MaxRedirectAttempts"), "20");
  EXPECT_EQ(Config("EncodeQueryString"), "True");
  EXPECT_EQ(Config("KeepAlive"), "False");
}

TEST_F(HttpTest, ConfigSettings) {
  struct Case {
    const char* set;
    const char* query;
    const char* answer;
  };
  // The cases share one object, so order matters: "on" is no word for true, and its False counts
  // because the case before had left True. 257 comes back as 1, which is what one byte keeps of
  // it. Some settings answer in words, others as numbers, and names match in any case.
  const Case cases[] = {
      {"KeepAlive=yes", "KeepAlive", "True"},
      {"KeepAlive=on", "KeepAlive", "False"},
      {"AllowHTTPCompression=true", "AllowHTTPCompression", "1"},
      {"EncodeURL=1", "EncodeURL", "True"},
      {"FollowRedirects=257", "FollowRedirects", "1"},
      {"MaxRedirectAttempts=3", "MaxRedirectAttempts", "3"},
      {"useChunkedEncoding=yes", "UseChunkedEncoding", "True"},
      {"GetOn302Redirect=1", "GetOn302Redirect", "1"},
  };
  for (const Case& c : cases) {
    Config(c.set);
    EXPECT_EQ(Config(c.query), c.answer) << c.set;
  }
  std::string answer;
  // Asked for directly, because Config would drop the -1.
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_CONFIG, "TransferredData=x", &answer), -1);
  EXPECT_EQ(client.LastError(), "Unknown config setting.");
  EXPECT_EQ(Config("BytesTransferred"), "0");
}

TEST_F(HttpTest, HeadAnd204And304EndAtTheBlankLineOnAKeptConnection) {
  Config("KeepAlive=true");
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n";
  std::string first, second, third;
  // There is no Accept between the replies, so one connection must carry all three requests.
  // Waiting for the announced 1234, 9 or 50 bytes, which never come, would leave the client stuck
  // until its timeout.
  peer.Do(ReadRequest(&first))
      .Send(head)
      .Do(ReadRequest(&second))
      .Send("HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n")
      .Do(ReadRequest(&third))
      .Send("HTTP/1.1 304 Not Modified\r\nContent-Length: 50\r\n\r\n")
      .ExpectClose();
  peer.Start();
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_HEAD, Url("/h")), 0);
  // HEAD brings no body and so no StartTransfer, yet EndTransfer still marks the end.
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_START_TRANSFER), 0);
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_END_TRANSFER), 1);
  EXPECT_EQ(Get("/n"), 0);
  // A 304 is complete at its blank line, but as a status it is an error to the caller.
  EXPECT_EQ(Get("/m"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 304 Not Modified.");
  // A kept connection stays open after the call. Closing it here gives the peer the close its last
  // step waits for.
  client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(first.substr(0, 16), "HEAD /h HTTP/1.1");
  EXPECT_EQ(first.find("Connection: close"), std::string::npos);
  EXPECT_EQ(third.substr(0, 15), "GET /m HTTP/1.1");
}

TEST_F(HttpTest, PostSendsPostDataWithItsLengthAndAFileInChunks) {
  const std::string path = TempPath("zentrik_http_attached.bin");
  // 19,995 bytes: with the 5 of PostData, 20,000 in all.
  std::string file_data(20000 - 5, 'f');
  std::ofstream(path, std::ios::binary) << file_data;
  client.SetBytes(ZK_HTTP_PROP_POST_DATA, "a=1&b");
  client.SetText(ZK_HTTP_PROP_CONTENT_TYPE, "application/x-www-form-urlencoded");
  std::string chunked;
  // The second request's 20,025 body bytes are the data with its framing: 3 + 5 + 2 for the first
  // chunk, 6 + 16384 + 2 for the next, 5 + 3611 + 2 for the last and 5 for the end mark.
  peer.Do(Capture(5))
      .Send(Reply("200 OK", "", "ok"))
      .Close()
      .Accept()
      .Do(ReadRequest(&chunked, 20025))
      .Send(Reply("201 Created", "", ""))
      .Close();
  peer.Start();
  // Direction 0 means that the body is going out. The setter then refuses with 143 and leaves the
  // old value, so the request cannot mix two bodies.
  int busy = 0;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_HTTP_EVENT_TRANSFER && e.Int(0) == 0)
      busy = client.SetBytes(ZK_HTTP_PROP_POST_DATA, "replaced");
  });
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_POST, Url("/p")), 0) << client.LastError();
  // The bytes being sent cannot be pulled away by a handler.
  EXPECT_EQ(busy, 143);
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_POST_DATA), "a=1&b");
  client.OnEvent(nullptr);
  client.SetText(ZK_HTTP_PROP_ATTACHED_FILE, path);
  Config("UseChunkedEncoding=true");
  // HTTPMethod overrides the verb of the call: the PUT below goes out as PATCH.
  client.SetText(ZK_HTTP_PROP_HTTP_METHOD, "PATCH");
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_PUT, Url("/q")), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(requests_.at(0), "POST /p HTTP/1.1\r\n" + Host() +
                                 "User-Agent: Brelmont Zentrik HTTP/S Component - "
                                 "zentrik.example\r\nConnection: close\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\n"
                                 "Content-Length: 5\r\n\r\na=1&b");
  EXPECT_EQ(chunked.substr(0, 17), "PATCH /q HTTP/1.1");
  const size_t body = chunked.find("\r\n\r\n") + 4;
  EXPECT_NE(chunked.find("Transfer-Encoding: chunked\r\n\r\n"), std::string::npos);
  // PostData goes first as its own chunk, then the file in blocks of 16384 (hex 4000). The rest is
  // 19995 - 16384 = 3611, hex e1b.
  EXPECT_EQ(chunked.substr(body), "5\r\na=1&b\r\n4000\r\n" + file_data.substr(0, 16384) +
                                      "\r\ne1b\r\n" + file_data.substr(16384) + "\r\n0\r\n\r\n");
  std::remove(path.c_str());
}

TEST_F(HttpTest, ChunkedAndCompressedBodies) {
  client.SetInt(ZK_HTTP_PROP_ALLOW_HTTP_COMPRESSION, 1);
  // Hex 1a is 26: 25 letters and a line feed. The text after the semicolon is skipped. The 7-byte
  // chunk holds a line break of its own, so data must be taken by count and not by line.
  const std::string chunked =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n1a;name=x\r\n"
      "abcdefghijklmnopqrstuvwxy\n\r\n7\r\nab\r\ncde\r\n0\r\nTrailer: x\r\n\r\n";
  std::string request;
  // Four connections, one for each Get below. The second reply announces the 20 bytes it sends, so
  // its length ends it; the last has no length, and the close is the only sign of an end.
  peer.Do(ReadRequest(&request))
      .Send(chunked)
      .Close()
      .Accept()
      .Do(Capture())
      .Send(Reply("200 OK", "Content-Encoding: GZIP\r\n", kGzip.substr(0, 20)))
      .Close()
      .Accept()
      .Do(Drop())
      .Send("HTTP/1.1 200 OK\r\ncontent-encoding: deflate\r\n\r\n" + kDeflate.substr(0, 10))
      .Send(kDeflate.substr(10))
      .Close()
      .Accept()
      .Do(Drop())
      .Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + kGzip.substr(0, 30))
      .Close();
  peer.Start();
  EXPECT_EQ(Get("/c"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "abcdefghijklmnopqrstuvwxy\nab\r\ncde");
  // A gzip body whose Content-Length cuts the stream still ends at its length.
  EXPECT_EQ(Get("/g"), 0);
  // A close-delimited deflate body, in two pieces.
  EXPECT_EQ(Get("/d"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), kPlain);
  // A close-delimited stream cut short is no success.
  EXPECT_EQ(Get("/z"), 151);
  EXPECT_EQ(client.LastError(), "Could not decompress content.");
  peer.Finish();
  // Allowing compression adds Accept-Encoding between Host and User-Agent. This is the /g request,
  // the only one captured into requests_.
  EXPECT_EQ(requests_.at(0), GetHead("/g", "Accept-Encoding: gzip, deflate\r\n"));
}

TEST_F(HttpTest, ACutReplyNeverSucceeds) {
  const std::vector<std::string> replies = {
      Reply("200 OK", "X: y\r\n", "0123456789"),
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n2\r\nef\r\n0\r\n\r\n",
  };
  for (const std::string& reply : replies) {
    // The chunked body takes 21 bytes: 9 for "abcd" with its framing, 7 for "ef" and 5 for the
    // last chunk with its blank line. Every cut is shorter than the whole reply, so even a missing
    // final line break must fail.
    const size_t body_end =
        reply.find("\r\n\r\n") + 4 + (reply.find("chunked") != std::string::npos ? 21 : 10);
    for (size_t cut = 0; cut < body_end; ++cut) {
      // A fresh peer for each cut; the client stays the same, so a failed request must also leave
      // it fit for the next.
      ScriptedPeer server;
      std::string request;
      server.Do(ReadRequest(&request)).Send(reply.substr(0, cut)).Close();
      server.Start();
      const int rc = client.CallText(ZK_HTTP_METHOD_GET,
                                     "http://127.0.0.1:" + std::to_string(server.port()) + "/");
      EXPECT_NE(rc, 0) << "cut at " << cut << " of " << reply;
      server.Finish();
    }
  }
  // An invalid chunk size fails the same way.
  std::string request;
  peer.Do(ReadRequest(&request))
      .Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n0\r\n\r\n")
      .ExpectClose();
  peer.Start();
  EXPECT_EQ(Get("/"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. Invalid chunk size.");
  peer.Finish();
}

TEST_F(HttpTest, RedirectsFollowOrStop) {
  client.SetInt(ZK_HTTP_PROP_FOLLOW_REDIRECTS, 1);
  std::string moved;
  // The redirect's body is short and its connection is closed by the client; the new request
  // arrives on the next one.
  peer.Do(Capture())
      .Send("HTTP/1.1 302 Found\r\nLocation: /new?x=1\r\nContent-Length: 4\r\n\r\nbody")
      .ExpectClose()
      .Accept()
      .Do(Capture())
      .Send(Reply("200 OK", "", "there"))
      .Close()
      .Accept()
      .Do(ReadRequest(&moved))
      .Send(Reply("301 Moved", "", ""))
      .Close();
  peer.Start();
  EXPECT_EQ(Get("/old"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "there");
  // The URL property takes the Location as the server wrote it, relative or not.
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_URL), "/new?x=1");
  // The redirect's own body raises no Start, Transfer or End, so an application does not mistake
  // "body" for the result.
  const std::vector<std::string> expected = {
      "Status 302",        "Header Location",  "Header Content-Length",
      "Redirect /new?x=1", "Status 200",       "Header Content-Length",
      "Start 1",           "Transfer 1 there", "End 1"};
  EXPECT_EQ(Order(), expected);
  // A redirect without a Location goes nowhere.
  EXPECT_EQ(Get("/nowhere"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 301 Moved.");
  // Events add up over both calls, so this also shows that the 301 without a Location raised none.
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_REDIRECT), 1);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(requests_.at(0), GetHead("/old"));
  EXPECT_EQ(requests_.at(1), GetHead("/new?x=1"));
}

// With FollowRedirects at 3 the event arrives with its accept parameter at 0, and the handler's
// answer decides. Declined, the 307 ends the request as an error; accepted, the request goes on.
TEST_F(HttpTest, TheApplicationDecidesARedirect) {
  client.SetInt(ZK_HTTP_PROP_FOLLOW_REDIRECTS, 3);
  bool accept = false;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_HTTP_EVENT_REDIRECT) {
      EXPECT_EQ(e.Int(1), 0);
      client.Answer(1, accept ? 1 : 0);
    }
  });
  const std::string moved = Reply("307 Temporary", "Location: /b\r\n", "");
  // Three connections: the declined /a, the accepted /a, and /b, which only the accepted one
  // reaches.
  peer.Do(Drop()).Send(moved).Close().Accept().Do(Drop()).Send(moved).Close().Accept();
  peer.Do(Capture()).Send(Reply("200 OK", "", "b")).Close();
  peer.Start();
  EXPECT_EQ(Get("/a"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 307 Temporary.");
  // Even a declined redirect leaves its target in URL, so the application can request it later.
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_URL), "/b");
  accept = true;
  EXPECT_EQ(Get("/a"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "b");
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(requests_.at(0), GetHead("/b"));
}

TEST_F(HttpTest, CredentialsDoNotFollowARedirectToAnotherHost) {
  client.SetInt(ZK_HTTP_PROP_FOLLOW_REDIRECTS, 1);
  client.SetText(ZK_HTTP_PROP_USER, "u");
  client.SetText(ZK_HTTP_PROP_PASSWORD, "p");
  ScriptedPeer other;
  std::string redirected;
  other.Do(ReadRequest(&redirected)).Send(Reply("200 OK", "", "x")).Close();
  other.Start();
  // The target differs from the first server in host name and in port, though both are on this
  // machine.
  const std::string location = "http://localhost:" + std::to_string(other.port()) + "/b";
  peer.Do(Capture()).Send(Reply("307 Temporary", "Location: " + location + "\r\n", "")).Close();
  peer.Start();
  EXPECT_EQ(Get("/a"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(other.Finish(), "");
  // dTpw is "u:p" in Base64. The first host gets it, the second must see no Authorization at all.
  EXPECT_EQ(requests_.at(0), GetHead("/a", "Authorization: Basic dTpw\r\n"));
  EXPECT_EQ(redirected.find("Authorization"), std::string::npos) << redirected;
  EXPECT_NE(redirected.find("Host: localhost:"), std::string::npos) << redirected;
}

TEST_F(HttpTest, DigestRepeatsOnceWithTheBodyAndBasicDoesNot) {
  client.SetInt(ZK_HTTP_PROP_AUTH_SCHEME, 1);
  client.SetText(ZK_HTTP_PROP_USER, "Mufasa");
  client.SetText(ZK_HTTP_PROP_PASSWORD, "Circle");
  client.SetBytes(ZK_HTTP_PROP_POST_DATA, "body");
  Config("KeepAlive=true");
  std::string first, second;
  // Both requests use one connection, so the 401's body "no" has to be read off before the repeat,
  // or it would be taken for the start of the next reply.
  peer.Do(ReadRequest(&first, 4))
      .Send(Reply("401 Unauthorized",
                  "WWW-Authenticate: Digest realm=\"r\", qop=\"auth,auth-int\", nonce=\"n1\", "
                  "opaque=\"o\"\r\n",
                  "no"))
      .Do(ReadRequest(&second, 4))
      .Send(Reply("200 OK", "", "yes"))
      .ExpectClose();
  peer.Start();
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_POST, Url("/dir/index.html")), 0) << client.LastError();
  client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
  // The server had not challenged yet: the body went with the first request.
  EXPECT_TRUE(first.ends_with("Content-Length: 4\r\n\r\nbody")) << first;
  EXPECT_EQ(first.find("Authorization"), std::string::npos);
  // Of the offered "auth,auth-int" the client picks auth, and nc starts at 1 for a fresh nonce.
  // The cnonce is the client's own choice, so the comparison stops where its value begins.
  EXPECT_NE(second.find("Authorization: Digest username=\"Mufasa\", realm=\"r\", nonce=\"n1\", "
                        "uri=\"/dir/index.html\", algorithm=\"md5\", qop=\"auth\", "
                        "nc=00000001, cnonce=\""),
            std::string::npos)
      << second;
  // The server's opaque value must come back unchanged.
  EXPECT_NE(second.find("opaque=\"o\"\r\n"), std::string::npos);
  EXPECT_TRUE(second.ends_with("Content-Length: 4\r\n\r\nbody"));
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "yes");

  ScriptedPeer basic;
  basic.Do(Drop())
      .Send(Reply("401 Unauthorized", "WWW-Authenticate: Basic realm=x\r\n", ""))
      .Close();
  basic.Start();
  // Scheme 0 is Basic, which sends its credentials with the first request. A 401 then means that
  // they were refused, and the script has no second connection for a repeat.
  client.SetInt(ZK_HTTP_PROP_AUTH_SCHEME, 0);
  EXPECT_EQ(
      client.CallText(ZK_HTTP_METHOD_GET, "http://127.0.0.1:" + std::to_string(basic.port()) + "/"),
      151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. 401 Unauthorized.");
  basic.Finish();
}

TEST_F(HttpTest, CookiesGoWithTheNextRequestAndHttpCookiesOnlyOnce) {
  Config("KeepAlive=true");
  std::string second, third;
  peer.Do(Drop())
      .Send(Reply("200 OK",
                  "Set-Cookie: a=b=c; Path=/; Secure; HttpOnly\r\nSet-Cookie: s=1; "
                  "domain=example\r\n",
                  ""))
      .Do(ReadRequest(&second))
      .Send(Reply("200 OK", "", ""))
      .Do(ReadRequest(&third))
      .Send(Reply("200 OK", "", ""))
      .ExpectClose();
  peer.Start();
  ASSERT_EQ(Get("/"), 0);
  ASSERT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 2);
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_SET_COOKIE), 2);
  // The entry point takes text arguments as pointers stored in 64-bit integers, with a length
  // beside each one.
  int64_t values[2] = {reinterpret_cast<intptr_t>("app"), reinterpret_cast<intptr_t>("v")};
  int lengths[2] = {0, 0};
  HTTP_Do(client.object(), ZK_HTTP_METHOD_ADD_COOKIE, 2, values, lengths);
  // The setting is split at its first '=', which makes the value "only=this". It replaces the
  // jar's Cookie header for one request.
  Config("HttpCookies=only=this");
  ASSERT_EQ(Get("/2"), 0);
  ASSERT_EQ(Get("/3"), 0);
  client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_NE(second.find("Cookie: only=this\r\n"), std::string::npos) << second;
  // With the one-time value used up the jar is back, in the order of storing: the server's two,
  // then the application's. The value "b=c" keeps its inner '='.
  EXPECT_NE(third.find("Cookie: a=b=c; s=1; app=v\r\n"), std::string::npos) << third;
  EXPECT_EQ(HTTP_Get(client.object(), ZK_HTTP_PROP_COOKIE_SECURE, 0, nullptr), 1);
  // Another host drops the servers' cookies; the application's stays.
  client.SetText(ZK_HTTP_PROP_URL, "http://other.example/");
  ASSERT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 1);
  EXPECT_EQ(reinterpret_cast<const char*>(static_cast<intptr_t>(
                HTTP_Get(client.object(), ZK_HTTP_PROP_COOKIE_NAME, 0, nullptr))),
            std::string("app"));
  // An index out of range gives an empty string rather than a null pointer, along with the error.
  EXPECT_EQ(reinterpret_cast<const char*>(static_cast<intptr_t>(
                HTTP_Get(client.object(), ZK_HTTP_PROP_COOKIE_NAME, 5, nullptr))),
            std::string(""));
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(client.LastError(), "Invalid cookie index (out of range).");
}

TEST_F(HttpTest, LocalFileTakesSuccessfulBodiesOnly) {
  const std::string path = TempPath("zentrik_http_local.bin");
  std::ofstream(path, std::ios::binary) << "stale contents";
  client.SetText(ZK_HTTP_PROP_LOCAL_FILE, path);
  // Each Get below takes one connection: an error reply, an empty success, a full success and a
  // success with nowhere to go.
  peer.Do(Drop())
      .Send(Reply("404 Not Found", "", "missing"))
      .Close()
      .Accept()
      .Do(Drop())
      .Send(Reply("200 OK", "", ""))
      .Close()
      .Accept()
      .Do(Drop())
      .Send(Reply("200 OK", "", std::string(9000, 'z')))
      .Close()
      .Accept()
      .Do(Drop())
      .Send(Reply("200 OK", "", std::string(100, 'y')))
      .ExpectClose();
  peer.Start();
  EXPECT_EQ(Get("/x"), 151);
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "missing");
  // The 404's body went to TransferredData instead; the file must not be touched before the status
  // is known to be a success.
  EXPECT_EQ(ReadFile(path), "stale contents");
  // An empty successful reply leaves an empty file, not the old one.
  EXPECT_EQ(Get("/x"), 0);
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(Get("/x"), 0);
  EXPECT_EQ(ReadFile(path), std::string(9000, 'z'));
  // A body written to the file is not kept in memory as well.
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "");
  // A file that cannot be made fails the request at once.
  client.SetText(ZK_HTTP_PROP_LOCAL_FILE, TempPath("no-such-dir/zentrik.bin"));
  // 302 is the component's own error code here, not an HTTP status.
  EXPECT_EQ(Get("/x"), 302);
  EXPECT_EQ(client.LastError(), "Can't open local file for writing.");
  const Event* error = client.Last(ZK_HTTP_EVENT_ERROR);
  ASSERT_NE(error, nullptr);
  // The Error event's first parameter is 0, while the call returns 302.
  EXPECT_EQ(error->Int(0), 0);
  EXPECT_EQ(peer.Finish(), "");
  std::remove(path.c_str());
}

TEST_F(HttpTest, AProxyGetsTheWholeURLAndItsOwnCredentialsOnly) {
  // One peer plays two parts: the proxy for the first two requests and the origin server for the
  // last.
  peer.Do(Capture()).Send(Reply("200 OK", "", "")).Close().Accept();
  peer.Do(Capture()).Send(Reply("200 OK", "", "")).Close().Accept();
  peer.Do(Capture()).Send(Reply("200 OK", "", "")).Close();
  peer.Start();
  client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "127.0.0.1");
  client.SetInt(ZK_HTTP_PROP_PROXY_PORT, peer.port());
  client.SetText(ZK_HTTP_PROP_PROXY_USER, "pu");
  client.SetText(ZK_HTTP_PROP_PROXY_PASSWORD, "pp");
  // The connection goes to the proxy, and the target's name travels only inside the request.
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, "http://example.test:81/x"), 0);
  // A secure URL goes to a configured proxy in the clear.
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, "https://example.test/y"), 0);
  client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "");
  EXPECT_EQ(Get("/direct"), 0);
  EXPECT_EQ(peer.Finish(), "");
  const std::string agent = "User-Agent: Brelmont Zentrik HTTP/S Component - zentrik.example\r\n";
  // A proxy needs the absolute URL. cHU6cHA= is "pu:pp" in Base64. Host names port 81 because it
  // is not the scheme's default.
  EXPECT_EQ(requests_.at(0),
            "GET http://example.test:81/x HTTP/1.1\r\nHost: example.test:81\r\n"
            "Proxy-Authorization: Basic cHU6cHA=\r\n" +
                agent + "Connection: close\r\n\r\n");
  EXPECT_EQ(requests_.at(1),
            "GET https://example.test/y HTTP/1.1\r\nHost: example.test\r\n"
            "Proxy-Authorization: Basic cHU6cHA=\r\n" +
                agent + "Connection: close\r\n\r\n");
  // The proxy user and password are still set, but without a proxy server they must not appear.
  EXPECT_EQ(requests_.at(2), GetHead("/direct"));
}

// Through a proxy the scheme and the server are part of the request line too: a blank set in
// either property must not split it.
TEST_F(HttpTest, AProxyTargetKeepsItsRequestLineWhole) {
  peer.Do(Capture()).Send(Reply("200 OK", "", "")).Close();
  peer.Start();
  client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "127.0.0.1");
  client.SetInt(ZK_HTTP_PROP_PROXY_PORT, peer.port());
  // The setter accepts the blank and the quote. They are encoded only in the request line, as %20
  // and %22, so the line still has three parts.
  ASSERT_EQ(client.SetText(ZK_HTTP_PROP_URL_SERVER, "a.test/ HTTP/1.0\"b"), 0);
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, "/x"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests_.size(), 1u);
  const std::string line = requests_[0].substr(0, requests_[0].find("\r\n"));
  EXPECT_EQ(line, "GET http://a.test/%20HTTP/1.0%22b/x HTTP/1.1");
}

TEST_F(HttpTest, RefusedRequestsSendNothing) {
  // Nothing has been started yet: the scheme is checked before a connection is made.
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, "https://127.0.0.1/"), 153);
  EXPECT_EQ(client.LastError(),
            "Specified URLScheme (https) is invalid: this edition does not support SSL URLs.");
  EXPECT_TRUE(client.GetInt(ZK_HTTP_PROP_IDLE));
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, "ftp://127.0.0.1/"), 153);
  EXPECT_EQ(client.LastError(), "Specified URLScheme (ftp) is invalid.");
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, ""), 152);
  // The first bytes that reach the peer are those of the request that is allowed.
  peer.Do(Capture()).Send(Reply("200 OK", "", "")).Close();
  peer.Start();
  // A line break in a property would add a header of its own, so the request is refused.
  client.SetText(ZK_HTTP_PROP_REFERER, "x\r\nEvil: 1");
  EXPECT_EQ(Get("/"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. Line break in request header.");
  client.SetText(ZK_HTTP_PROP_REFERER, "");
  client.SetText(ZK_HTTP_PROP_HTTP_METHOD, "GET / HTTP/1.1\r\nHost: a\r\n\r\nGET");
  EXPECT_EQ(Get("/"), 151);
  client.SetText(ZK_HTTP_PROP_HTTP_METHOD, "");
  EXPECT_EQ(Get("/ok"), 0);
  EXPECT_EQ(peer.Finish(), "");
  // The script serves one connection. Had a refused request connected, it would have used that up
  // and /ok would not be the one captured.
  EXPECT_EQ(requests_.at(0), GetHead("/ok"));
}

TEST_F(HttpTest, EventsMayInterruptOrDestroyButNotStartAnotherRequest) {
  std::string request;
  // Both replies promise 100 bytes and send fewer, so the request is still under way when the
  // handler acts and the client has to close by itself.
  peer.Do(ReadRequest(&request))
      .Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart")
      .ExpectClose()
      .Accept()
      .Do(ReadRequest(&request))
      .Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")
      .ExpectClose();
  peer.Start();
  int busy = 0;
  std::string url_in_event;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_HTTP_EVENT_TRANSFER) {
      // A request from inside an event is refused with 143 and must not change the URL of the one
      // that is running.
      busy = client.CallText(ZK_HTTP_METHOD_GET, "http://elsewhere.example/");
      url_in_event = client.GetText(ZK_HTTP_PROP_URL);
      client.Call(ZK_HTTP_METHOD_INTERRUPT);
    }
  });
  EXPECT_EQ(Get("/i"), 301);
  EXPECT_EQ(busy, 143);
  EXPECT_EQ(url_in_event, Url("/i"));
  // The handler destroys the object while the engine is still inside its call. The engine has to
  // notice on return and raise no more events.
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_HTTP_EVENT_STATUS) client.Destroy();
  });
  client.CallText(ZK_HTTP_METHOD_GET, Url("/d"));
  EXPECT_FALSE(client.alive());
  EXPECT_EQ(client.events_after_destroy(), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(HttpTest, DebugTraceMasksEveryCredential) {
  struct Case {
    const char* setting;  // a Config setting, or empty for the User and Password below
    const char* other_headers;
    const char* sent;    // the line as the server must see it
    const char* traced;  // the line as the trace must show it
  };
  // The mask starts after the scheme word, and a value with no such word is hidden whole. The
  // cases vary the letters of the name, leave out the blank after the colon, use Digest's long
  // list and add an ordinary line after the credential.
  const Case cases[] = {
      {"", "", "Authorization: Basic dXNlcjpzZWNyZXQ=", "Authorization: Basic ********"},
      {"Authorization=Bearer tok.en-1", "", "Authorization: Bearer tok.en-1",
       "Authorization: Bearer ********"},
      {"Authorization=Digest username=\"u\", response=\"0123abcd\", qop=auth", "",
       "Authorization: Digest username=\"u\", response=\"0123abcd\", qop=auth",
       "Authorization: Digest ********"},
      {"", "proxy-authorization: NTLM TlRMTVNTUAAB\r\nX: 1",
       "proxy-authorization: NTLM TlRMTVNTUAAB", "proxy-authorization: NTLM ********"},
      {"", "Authorization:Negotiate YIIB", "Authorization:Negotiate YIIB",
       "Authorization:Negotiate ********"},
      {"", "Authorization: opaque", "Authorization: opaque", "Authorization: ********"},
  };
  Config("DebugTrace=true");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    // Reset drops the credentials and headers of the case before but keeps settings, so DebugTrace
    // need be turned on just once.
    client.Call(ZK_HTTP_METHOD_RESET);
    client.events().clear();
    // Scheme 2 sends the Authorization value as it was configured.
    client.SetInt(ZK_HTTP_PROP_AUTH_SCHEME, *c.setting ? 2 : 0);
    if (*c.setting) {
      Config(c.setting);
    } else if (!*c.other_headers) {
      client.SetText(ZK_HTTP_PROP_USER, "user");
      client.SetText(ZK_HTTP_PROP_PASSWORD, "secret");
    }
    client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, c.other_headers);
    ScriptedPeer server;
    std::string sent;
    server.Do(ReadRequest(&sent)).Send(Reply("200 OK", "", "")).Close();
    server.Start();
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET,
                              "http://127.0.0.1:" + std::to_string(server.port()) + "/t"),
              0)
        << client.LastError();
    server.Finish();
    std::string traced;
    // The trace may report the head in several events, so the pieces are joined before the search.
    for (const Event& e : client.events())
      if (e.id == ZK_HTTP_EVENT_TRANSFER && e.Int(0) == 0) traced += e.Text(3);
    EXPECT_NE(sent.find(std::string("\r\n") + c.sent + "\r\n"), std::string::npos) << sent;
    EXPECT_NE(traced.find(std::string("\r\n") + c.traced + "\r\n"), std::string::npos) << traced;
    // Cuts the sent line where the mask begins. For the Basic case the first '*' is at index 21,
    // so what remains is the encoded credential, which must not occur anywhere in the trace.
    const std::string credential = std::string(c.sent).substr(std::string(c.traced).find('*'));
    EXPECT_EQ(traced.find(credential), std::string::npos) << traced;
  }
}

// OtherHeaders that would end the head early, or start a line the server reads as something
// else, are refused on a kept-alive connection too, before a byte goes out.
TEST_F(HttpTest, OtherHeadersHoldOnlyHeaderLines) {
  Config("KeepAlive=true");
  // One connection for two requests. A single byte sent by a refused one would show up at the
  // start of the second capture.
  peer.Do(Capture()).Send(Reply("200 OK", "", "")).Do(Capture()).Send(Reply("200 OK", "", ""));
  peer.ExpectClose();
  peer.Start();
  ASSERT_EQ(Get("/first"), 0) << client.LastError();
  // In turn: a second request after a blank line, a blank line alone, one ended by a bare line
  // feed, a line without a colon, a bare CR, a bare LF, a folded line, a name with a blank, and an
  // empty name.
  const char* refused[] = {
      "X: 1\r\n\r\nDELETE /f HTTP/1.1\r\nHost: h",
      "\r\n",
      "X: 1\r\n\n",
      "X: 1\r\nno colon here",
      "X: a\rb",
      "X: a\nDELETE /f HTTP/1.1",
      "X: 1\r\n folded: on",
      "Two Words: 1",
      ": no name",
  };
  for (const char* other : refused) {
    SCOPED_TRACE(other);
    client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, other);
    EXPECT_EQ(Get("/refused"), 151);
    EXPECT_EQ(client.LastError(),
              "HTTP protocol error. OtherHeaders may hold only header lines (Name: value).");
  }
  // Blank lines at the end do no harm and are dropped, so the head still ends in a single blank
  // line. The property reads back as trimmed.
  client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, "A: 1\r\nB:two\r\n\r\n");
  ASSERT_EQ(Get("/last"), 0) << client.LastError();
  client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_TRUE(requests_[1].starts_with("GET /last ")) << requests_[1];
  EXPECT_TRUE(requests_[1].ends_with("\r\nA: 1\r\nB:two\r\n\r\n")) << requests_[1];
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_OTHER_HEADERS), "A: 1\r\nB:two\r\n");
}

// Bytes that can never stand in a request target go percent-encoded, whatever EncodeURL says;
// what is already encoded is not encoded twice. A method must be a token.
TEST_F(HttpTest, TheRequestLineIsAlwaysOneValidLine) {
  client.SetInt(ZK_HTTP_PROP_FOLLOW_REDIRECTS, 1);
  peer.Do(Capture()).Send(Reply("200 OK", "", "")).Close().Accept();
  peer.Do(Capture()).Send(Reply("302 Found", "Location: /moved to\x01\r\n", "")).Close();
  peer.Accept().Do(Capture()).Send(Reply("200 OK", "", "")).Close();
  peer.Start();
  // The two bytes of the accented letter, the blank, the quotes, the angle brackets and 0x7f are
  // encoded. "%41" stays as it is instead of turning into "%2541", and "~" needs no change.
  EXPECT_EQ(Get("/src/caf\xc3\xa9 x.txt?q=\"<a>\"&p=%41~\x7f"), 0) << client.LastError();
  client.SetText(ZK_HTTP_PROP_HTTP_METHOD, "G T");
  EXPECT_EQ(Get("/m"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. The request method must be a token.");
  client.SetText(ZK_HTTP_PROP_HTTP_METHOD, "");
  EXPECT_EQ(Get("/r"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  // Three connections: /src, /r and the redirect from /r. The refused /m took none.
  ASSERT_EQ(requests_.size(), 3u);
  EXPECT_TRUE(
      requests_[0].starts_with("GET /src/caf%C3%A9%20x.txt?q=%22%3Ca%3E%22&p=%41~%7F HTTP/1.1\r\n"))
      << requests_[0];
  // A Location from the server goes through the same encoding as the application's URL.
  EXPECT_TRUE(requests_[2].starts_with("GET /moved%20to%01 HTTP/1.1\r\n")) << requests_[2];
}

// A cookie that could never be sent back is not kept: the next request still goes out.
TEST_F(HttpTest, ACookieWithAControlByteIsNotStored) {
  // The first three carry a CR, a 0x01 or a tab in name or value and are dropped. The last has its
  // control byte in Path, which is not sent back, so the cookie stays.
  peer.Do(Drop())
      .Send(Reply("200 OK",
                  "Set-Cookie: v=a\rb\r\nSet-Cookie: c\x01d=1\r\nSet-Cookie: t=x\ty; Path=/\r\n"
                  "Set-Cookie: ok=1; Path=/\x01\r\n",
                  "body"))
      .Close()
      .Accept()
      .Do(Capture())
      .Send(Reply("200 OK", "", ""))
      .Close();
  peer.Start();
  EXPECT_EQ(Get("/set"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "body");
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 1);
  // The application is not told of the cookies that were dropped.
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_SET_COOKIE), 1);
  EXPECT_EQ(Get("/next"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_NE(requests_.at(0).find("\r\nCookie: ok=1\r\n"), std::string::npos) << requests_[0];
}

TEST_F(HttpTest, NonBlockingRequestsCompleteThroughEvents) {
  client.SetInt(ZK_HTTP_PROP_TIMEOUT, -1);
  client.SetBytes(ZK_HTTP_PROP_POST_DATA, "left over");
  peer.Do(Capture()).Send(Reply("200 OK", "", "async")).ExpectClose();
  peer.Start();
  // Returning 0 means that the request was started, not finished. Its progress needs DoEvents,
  // called from the pump below until EndTransfer is seen.
  EXPECT_EQ(Get("/nb"), 0);
  ASSERT_TRUE(client.PumpUntil([&] { return client.Count(ZK_HTTP_EVENT_END_TRANSFER) > 0; },
                               [&] { client.Call(ZK_HTTP_METHOD_DO_EVENTS); }));
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "async");
  EXPECT_EQ(peer.Finish(), "");
  // An exact match also shows that PostData is not sent with a GET.
  EXPECT_EQ(requests_.at(0), GetHead("/nb"));
}

TEST_F(HttpTest, ResetEmptiesTheRequestAndKeepsTheSessionSettings) {
  client.SetText(ZK_HTTP_PROP_URL, "http://u:p@h.example:81/x");
  client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "proxy");
  client.SetText(ZK_HTTP_PROP_RANGE, "0-1");
  client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, "X: 1");
  client.SetBytes(ZK_HTTP_PROP_POST_DATA, "pd");
  Config("UserAgent=ua");
  int64_t values[2] = {reinterpret_cast<intptr_t>("app"), reinterpret_cast<intptr_t>("v")};
  int lengths[2] = {0, 0};
  HTTP_Do(client.object(), ZK_HTTP_METHOD_ADD_COOKIE, 2, values, lengths);
  // The user came from the URL itself. Checking it first makes the empty value after Reset mean
  // something.
  ASSERT_EQ(client.GetText(ZK_HTTP_PROP_USER), "u");
  EXPECT_EQ(client.Call(ZK_HTTP_METHOD_RESET), 0);
  // The proxy, Range and UserAgent outlast Reset; the fields that describe one request do not.
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_PROXY_SERVER), "proxy");
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_RANGE), "0-1");
  EXPECT_EQ(Config("UserAgent"), "ua");
  for (int id :
       {ZK_HTTP_PROP_URL, ZK_HTTP_PROP_USER, ZK_HTTP_PROP_PASSWORD, ZK_HTTP_PROP_OTHER_HEADERS})
    EXPECT_EQ(client.GetText(id), "") << id;
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_POST_DATA), "");
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_URL_PORT), 80);
  // The application's cookies go too.
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 0);
}

TEST_F(HttpTest, ServerCookiesLastAsLongAsTheHostAndPort) {
  client.SetText(ZK_HTTP_PROP_URL, "http://h.example/");
  // Setting the count makes two empty rows that belong to the server, which is enough to see
  // whether a change of address drops them.
  client.SetInt(ZK_HTTP_PROP_COOKIE_COUNT, 2);
  // The same host in other letters keeps them, by URLServer and by URL alike.
  client.SetText(ZK_HTTP_PROP_URL_SERVER, "H.EXAMPLE");
  client.SetText(ZK_HTTP_PROP_URL, "http://H.example/");
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 2);
  // Only the port differs, and that is enough to drop them.
  client.SetText(ZK_HTTP_PROP_URL, "http://h.example:81/");
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 0);
  // A path alone keeps the host and goes back to the default port.
  client.SetInt(ZK_HTTP_PROP_COOKIE_COUNT, 2);
  // The port was 81. A URL without one returns it to 80, and that change drops the cookies
  // although the host is the same.
  client.SetText(ZK_HTTP_PROP_URL, "/y");
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_URL_SERVER), "h.example");
  EXPECT_EQ(client.GetText(ZK_HTTP_PROP_URL_PATH), "/y");
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_URL_PORT), 80);
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 0);
  client.SetInt(ZK_HTTP_PROP_COOKIE_COUNT, 2);
  // With this set, neither a new host nor a new port clears the jar; turned off again, the next
  // change of port does.
  Config("DontClearCookiesOnUrlChange=true");
  client.SetText(ZK_HTTP_PROP_URL_SERVER, "other.example");
  client.SetInt(ZK_HTTP_PROP_URL_PORT, 82);
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 2);
  Config("DontClearCookiesOnUrlChange=false");
  client.SetInt(ZK_HTTP_PROP_URL_PORT, 83);
  EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_COOKIE_COUNT), 0);
}

TEST_F(HttpTest, OtherHeadersMayNameTheHostAndAVerbMayDropTheBody) {
  for (int i = 0; i < 3; ++i) {
    if (i > 0) peer.Accept();
    peer.Do(Capture()).Send(Reply("200 OK", "", "")).Close();
  }
  peer.Start();
  client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, "Host: h\r\n");
  ASSERT_EQ(Get("/1"), 0) << client.LastError();
  // Only the exact "Host:" counts.
  client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, "host: h");
  ASSERT_EQ(Get("/2"), 0) << client.LastError();
  client.SetText(ZK_HTTP_PROP_OTHER_HEADERS, "");
  client.SetText(ZK_HTTP_PROP_HTTP_METHOD, "OPTIONS");
  client.SetBytes(ZK_HTTP_PROP_POST_DATA, "body");
  ASSERT_EQ(Get("/3"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests_.size(), 3u);
  // The application's Host replaces the engine's own, so the server does not see two.
  EXPECT_EQ(requests_[0].find(Host()), std::string::npos) << requests_[0];
  EXPECT_NE(requests_[0].find("\r\nHost: h\r\n"), std::string::npos) << requests_[0];
  EXPECT_NE(requests_[1].find(Host()), std::string::npos) << requests_[1];
  EXPECT_NE(requests_[1].find("\r\nhost: h\r\n\r\n"), std::string::npos) << requests_[1];
  // Neither the body nor a Content-Length is sent, although PostData is set: the head matches a
  // plain GET but for its verb.
  EXPECT_EQ(requests_[2], GetHead("/3").replace(0, 3, "OPTIONS"));
}

// Waits until the other thread has set the flag (for at most the peer's step time).
void WaitUntil(const std::atomic<bool>& flag) {
  // The limit lets a failing test end instead of waiting forever for a flag that will not be set.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

// A peer step that waits for the test's thread.
std::function<void(TestSocket&)> WaitFor(const std::atomic<bool>& flag) {
  // The flag is held by reference and must live until the script has finished.
  return [&flag](TestSocket&) { WaitUntil(flag); };
}

// Before a kept connection carries the next request it is looked at: bytes no request asked
// for, or a close by the server, make a new connection; and a request that the server drops
// unanswered on a kept connection goes once more, body and all, on a new one.
TEST_F(HttpTest, AKeptConnectionIsCheckedBeforeReuseAndAnUnansweredRequestSentAgain) {
  enum class Idle { kLateBytes, kClosed, kClosedOnRequest, kResetOnRequest };
  for (const Idle idle :
       {Idle::kLateBytes, Idle::kClosed, Idle::kClosedOnRequest, Idle::kResetOnRequest}) {
    SCOPED_TRACE(static_cast<int>(idle));
    ScriptedPeer server;
    // The two flags put the threads in order. The peer waits for first_done before it disturbs the
    // connection, and the test waits for idle_done before it sends again; otherwise the second
    // request could get ahead of the event under test.
    std::atomic<bool> first_done{false}, idle_done{false};
    const auto mark_idle = [&](TestSocket&) { idle_done = true; };
    requests_.clear();
    server.Do(Capture(4)).Send(Reply("200 OK", "", "a")).Do(WaitFor(first_done));
    // Late bytes and a close happen while the connection is idle and can be seen before reuse. In
    // the other two cases idle_done is set first, so the connection looks usable and fails only
    // once the request has been read.
    if (idle == Idle::kLateBytes)
      server.Send("late\r\nHTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\n\r\n")
          .Do(mark_idle);
    else if (idle == Idle::kClosed)
      server.Close().Do(mark_idle);
    else if (idle == Idle::kClosedOnRequest)
      server.Do(mark_idle).Do(Capture(4)).Close();
    else
      server.Do(mark_idle).Do(Capture(4)).Abort();
    server.Accept().Do(Capture(4)).Send(Reply("200 OK", "", "b")).ExpectClose();
    server.Start();
    Config("KeepAlive=true");
    client.SetBytes(ZK_HTTP_PROP_POST_DATA, "body");
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_POST, url + "/a"), 0) << client.LastError();
    first_done = true;
    WaitUntil(idle_done);
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_POST, url + "/b"), 0) << client.LastError();
    EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "b");
    client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
    EXPECT_EQ(server.Finish(), "");
    // Where the server drops the request after reading it, /b is captured twice: 1 + 2 = 3.
    // Otherwise it goes straight to the new connection: 1 + 1 = 2.
    const size_t sent = idle == Idle::kClosedOnRequest || idle == Idle::kResetOnRequest ? 3 : 2;
    ASSERT_EQ(requests_.size(), sent);
    for (size_t i = 1; i < sent; ++i) {
      EXPECT_TRUE(requests_[i].starts_with("POST /b ")) << requests_[i];
      EXPECT_TRUE(requests_[i].ends_with("\r\n\r\nbody")) << requests_[i];
    }
  }
}

// A request whose first connection closes unanswered is not sent again: only a kept one may
// have been closed by the server while it sat idle.
TEST_F(HttpTest, AnUnansweredRequestOnANewConnectionIsNotSentAgain) {
  Config("KeepAlive=true");
  // The second Accept is for the Get at the end of the test; a repeat of the first request would
  // take it instead.
  peer.Do(Capture()).Close().Accept().Do(Capture()).Send(Reply("200 OK", "", "")).Close();
  peer.Start();
  EXPECT_EQ(Get("/"), 151);
  EXPECT_EQ(client.LastError(),
            "HTTP protocol error. Connection closed before the reply was complete.");
  client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
  EXPECT_EQ(requests_.size(), 1u);
  EXPECT_EQ(Get("/"), 0);  // the peer's second connection, so that the script ends
  EXPECT_EQ(peer.Finish(), "");
}

// A body reaches the server once: with the first leg of a handshake scheme, and with the
// repeat only when the first was refused with a challenge.
TEST_F(HttpTest, ABodyGoesWithTheFirstLegAndIsNotSentAgainAfterAnAnswer) {
  struct Case {
    int scheme;
    std::string first_reply;
    size_t requests;
  };
  // The 303 turns the POST into a GET of /b, so its second request has no body to capture. In the
  // other cases the server accepts without a challenge, and a second request would find no
  // connection.
  const Case cases[] = {
      {1, Reply("200 OK", "", "done"), 1},
      {1, "HTTP/1.1 303 See Other\r\nLocation: /b\r\nContent-Length: 0\r\n\r\n", 2},
      {5, Reply("201 Created", "", "done"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_reply);
    ScriptedPeer server;
    requests_.clear();
    server.Do(Capture(4)).Send(c.first_reply).Close();
    // A further connection is offered only where a redirect is to be followed.
    if (c.requests > 1) server.Accept().Do(Capture()).Send(Reply("200 OK", "", "done")).Close();
    server.Start();
    client.SetInt(ZK_HTTP_PROP_AUTH_SCHEME, c.scheme);
    // Negotiate falls back to the built-in NTLM client, which needs no logon.
    Config("UseSystemSSPI=False");
    client.SetText(ZK_HTTP_PROP_USER, "u");
    client.SetText(ZK_HTTP_PROP_PASSWORD, "p");
    client.SetInt(ZK_HTTP_PROP_FOLLOW_REDIRECTS, 1);
    client.SetBytes(ZK_HTTP_PROP_POST_DATA, "body");
    Config("KeepAlive=false");
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/a";
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_POST, url), 0) << client.LastError();
    EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "done");
    EXPECT_EQ(server.Finish(), "");
    ASSERT_EQ(requests_.size(), c.requests);
    EXPECT_TRUE(requests_[0].ends_with("Content-Length: 4\r\n\r\nbody")) << requests_[0];
    if (c.requests > 1) {
      EXPECT_TRUE(requests_[1].starts_with("GET /b ")) << requests_[1];
    }
  }
}

// Transfer-Encoding is a list of codings: chunked frames the body when it is the last.
TEST_F(HttpTest, ChunkedIsTheLastTransferCodingWhateverItsBlanks) {
  const std::string chunks = "3\r\nabc\r\n0\r\n\r\n";
  // Blanks at either end, a tab, other letters and a coding listed before it must not hide the
  // chunked framing. If they did, the chunk sizes would end up in the body.
  for (const std::string value : {"  chunked ", "identity, chunked", "identity,Chunked\t"}) {
    SCOPED_TRACE(value);
    ScriptedPeer server;
    std::string request;
    server.Do(ReadRequest(&request))
        .Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: " + value + "\r\n\r\n" + chunks)
        .ExpectClose();
    server.Start();
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET,
                              "http://127.0.0.1:" + std::to_string(server.port()) + "/"),
              0)
        << client.LastError();
    EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "abc");
    EXPECT_EQ(server.Finish(), "");
  }
}

// A length that is not one decimal number could make the next reply part of this body.
TEST_F(HttpTest, AContentLengthThatIsNoNumberOrDisagreesIsAProtocolError) {
  // A sign, a stray letter, an empty value, and two lengths that differ, in separate lines and in
  // one. The 5 bytes of "hello" would fit some of these, so a lenient reader would succeed.
  for (const std::string headers :
       {"Content-Length: -5\r\n", "Content-Length: 5x\r\n", "Content-Length: \r\n",
        "Content-Length: 5\r\nContent-Length: 6\r\n", "Content-Length: 5, 6\r\n"}) {
    SCOPED_TRACE(headers);
    ScriptedPeer server;
    std::string request;
    server.Do(ReadRequest(&request))
        .Send("HTTP/1.1 200 OK\r\n" + headers + "\r\nhello")
        .ExpectClose();
    server.Start();
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET,
                              "http://127.0.0.1:" + std::to_string(server.port()) + "/"),
              151);
    EXPECT_EQ(client.LastError(), "HTTP protocol error. Invalid Content-Length.");
    EXPECT_EQ(server.Finish(), "");
  }
  // The same number twice, in one header or two, is one length; leading zeros are digits.
  peer.Do(Drop())
      .Send("HTTP/1.1 200 OK\r\nContent-Length: 5, 5\r\nContent-Length: 5\r\n\r\nhello")
      .Close()
      .Accept()
      .Do(Drop())
      .Send("HTTP/1.1 200 OK\r\nContent-Length: 0000000000000000005\r\n\r\nworld")
      .ExpectClose();
  // Both replies keep their connection from being the only end of the body: each length has to
  // come out as 5.
  peer.Start();
  EXPECT_EQ(Get("/"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "hello");
  EXPECT_EQ(Get("/"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "world");
  EXPECT_EQ(peer.Finish(), "");
}

// A chunked reply ends at its trailer's blank line: on a kept connection the next request
// gets its own reply, not the rest of the trailer. The trailer is longer than the reads
// that take it, as a trailer of many fields is.
TEST_F(HttpTest, ATrailerIsReadToItsEndOnAKeptConnection) {
  std::string trailer = "X-Sum: 1\r\nX-Other: 2\r\n";
  // Each padding line is 7 + 4000 + 2 = 4009 bytes, so the trailer comes to about 8 MB in 2,002
  // lines. A limit on trailers has to let this one pass.
  for (int i = 0; i < 2000; ++i) trailer += "X-Pad: " + std::string(4000, 'p') + "\r\n";
  peer.Do(Capture())
      .Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n" + trailer +
            "\r\n")
      .Do(Capture())
      .Send(Reply("200 OK", "", "second"))
      .ExpectClose();
  peer.Start();
  Config("KeepAlive=true");
  EXPECT_EQ(Get("/a"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "abc");
  // Bytes of the trailer left on the connection would be read here as a status line.
  EXPECT_EQ(Get("/b"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "second");
  client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_TRUE(requests_[1].starts_with("GET /b ")) << requests_[1];
}

// A line without an end, or a head of lines without an end, takes no more than its bound:
// then the request fails with a text that says what was too long, and the connection closes.
// A trailer after a chunked body has the head's bound.
TEST_F(HttpTest, AnEndlessLineOrHeadFailsTheRequest) {
  const std::string long_head = "HTTP/1.1 200 OK\r\nX-Long: " + std::string(1 << 16, 'x') + "\r\n";
  struct Case {
    std::string start;
    std::string repeated;  // sent again and again until the client closes
    std::string text;
  };
  // The first two never end a line. The next two send whole lines, many short ones or long ones of
  // 65,546 bytes, which must pass the line limit and fail as a head. Repeated 100 replies count
  // toward the same head, and the last case fills a trailer.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nX-Long: ", std::string(1 << 16, 'x'),
       "HTTP protocol error. A status or header line of the reply is too long."},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", std::string(1 << 16, '0'),
       "HTTP protocol error. A chunk size line of the reply is too long."},
      {"HTTP/1.1 200 OK\r\n", "X: y\r\n",
       "HTTP protocol error. The head of the reply is too long or has too many lines."},
      {"HTTP/1.1 200 OK\r\n", long_head.substr(17),
       "HTTP protocol error. The head of the reply is too long or has too many lines."},
      {"", "HTTP/1.1 100 Continue\r\n\r\n",
       "HTTP protocol error. The head of the reply is too long or has too many lines."},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n", "X: y\r\n",
       "HTTP protocol error. The trailer of the reply is too long or has too many lines."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + c.start);
    ScriptedPeer server;
    std::string request;
    // Sends blocks of at least 64 KB until SendAll fails, so the step ends when the client closes
    // the connection.
    server.Do(ReadRequest(&request)).Send(c.start).Do([&c](TestSocket& s) {
      std::string block;
      while (block.size() < (1 << 16)) block += c.repeated;
      while (s.SendAll(block)) {
      }
    });
    server.Start();
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET,
                              "http://127.0.0.1:" + std::to_string(server.port()) + "/"),
              151);
    EXPECT_EQ(client.LastError(), c.text);
    EXPECT_EQ(client.GetInt(ZK_HTTP_PROP_CONNECTED), 0);
    EXPECT_EQ(server.Finish(), "");
  }
}

// A transfer coding before chunked, or alone up to the close, is undone, whatever
// AllowHTTPCompression says; one that cannot be undone fails the request, never hands the
// coded bytes over as the body.
TEST_F(HttpTest, TransferCodingsAreUndoneOrRefused) {
  // Hex 10 and 21 are 16 and 33, together the 49 bytes of kGzip. The cut falls inside the
  // compressed data, so unframing must come before decompression.
  const std::string chunked_gzip =
      "10\r\n" + kGzip.substr(0, 16) + "\r\n" + "21\r\n" + kGzip.substr(16) + "\r\n0\r\n\r\n";
  struct Case {
    std::string headers;
    std::string body;
    int rc;
    std::string text;  // the error text, or the body read
  };
  // In the x-gzip case the body runs to the close; obeying the Content-Length of 3 would cut it.
  // "chunked, gzip" is refused because chunked is not last, and the final case announces gzip but
  // sends plain text.
  const Case cases[] = {
      {"Transfer-Encoding: gzip, chunked\r\n", chunked_gzip, 0, kPlain},
      {"Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", chunked_gzip, 0, kPlain},
      {"Transfer-Encoding: x-gzip\r\nContent-Length: 3\r\n", kGzip, 0, kPlain},
      {"Transfer-Encoding: br, chunked\r\n", "3\r\nabc\r\n0\r\n\r\n", 151,
       "HTTP protocol error. The reply's transfer coding is not supported."},
      {"Transfer-Encoding: chunked, gzip\r\n", kGzip, 151,
       "HTTP protocol error. The reply's transfer coding is not supported."},
      {"Transfer-Encoding: gzip, chunked\r\n", "3\r\nabc\r\n0\r\n\r\n", 102,
       "The GZIP header is invalid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headers);
    ScriptedPeer server;
    std::string request;
    server.Do(ReadRequest(&request)).Send("HTTP/1.1 200 OK\r\n" + c.headers + "\r\n" + c.body);
    server.Close();
    server.Start();
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET,
                              "http://127.0.0.1:" + std::to_string(server.port()) + "/"),
              c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), c.text);
    } else {
      EXPECT_EQ(client.LastError(), c.text);
      // On failure the coded bytes must not be left where the application would read them.
      EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "");
    }
    EXPECT_EQ(server.Finish(), "");
  }
}

// The NTLM challenge of a built-in client's exchange, as a server or proxy sends it.
constexpr char kNtlmChallenge[] = "TlRMTVNTUAACAAAAAAAAAAAAAAAFgggAAQIDBAUGBwgAAAAAAAAAAA==";

// A server or proxy lists several challenges, in one header or in several, with quoted
// commas in their parameters: the scheme in use finds its own wherever it stands.
TEST_F(HttpTest, TheChallengeOfTheSchemeInUseIsFoundAmongSeveral) {
  // The realm has a comma inside its quotes, so splitting the list at commas alone would break
  // this challenge.
  const std::string digest = "Digest realm=\"b, c\", nonce=\"n1\", qop=\"auth\"";
  const std::string ntlm = std::string("NTLM ") + kNtlmChallenge;
  struct Case {
    bool proxy;
    int scheme;
    std::string challenges;  // header lines, each without its name
    std::string answer;      // what the second request's credentials start with
  };
  const Case cases[] = {
      {false, 1, "Basic realm=\"a\", " + digest,
       "Authorization: Digest username=\"u\", realm=\"b, c\", nonce=\"n1\""},
      {false, 1, "Negotiate, Basic realm=\"a, b\"\r\n\tNTLM, " + digest + ", Basic realm=x",
       "Authorization: Digest username=\"u\", realm=\"b, c\", nonce=\"n1\""},
      {false, 4, "Negotiate, " + ntlm + ", Basic realm=\"x\"", "Authorization: NTLM TlRMTVNTUAAD"},
      {true, 4, "Basic realm=\"p, q\", ntlm " + std::string(kNtlmChallenge),
       "Proxy-Authorization: NTLM TlRMTVNTUAAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.challenges);
    const std::string name = c.proxy ? "Proxy-Authenticate: " : "WWW-Authenticate: ";
    std::string headers;
    // A CRLF and tab in a case mark the start of another header line, so the second case becomes
    // two WWW-Authenticate lines. The 3 skips that mark; npos ends the loop after the last part.
    for (size_t at = 0; at != std::string::npos;) {
      const size_t end = c.challenges.find("\r\n\t", at);
      headers += name + c.challenges.substr(at, end - at) + "\r\n";
      at = end == std::string::npos ? end : end + 3;
    }
    ScriptedPeer server;
    requests_.clear();
    // Challenge and answer share one connection, which NTLM needs because it authenticates the
    // connection.
    server.Do(Capture())
        .Send(
            Reply(c.proxy ? "407 Proxy Authentication Required" : "401 Unauthorized", headers, ""))
        .Do(Capture())
        .Send(Reply("200 OK", "", "in"))
        .ExpectClose();
    server.Start();
    Config("UseSystemSSPI=False");
    client.SetInt(c.proxy ? ZK_HTTP_PROP_PROXY_AUTH_SCHEME : ZK_HTTP_PROP_AUTH_SCHEME, c.scheme);
    client.SetText(c.proxy ? ZK_HTTP_PROP_PROXY_USER : ZK_HTTP_PROP_USER, "u");
    client.SetText(c.proxy ? ZK_HTTP_PROP_PROXY_PASSWORD : ZK_HTTP_PROP_PASSWORD, "p");
    Config("KeepAlive=true");
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    if (c.proxy) {
      client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "127.0.0.1");
      client.SetInt(ZK_HTTP_PROP_PROXY_PORT, server.port());
      url = "http://origin.test/";
    }
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 0) << client.LastError();
    EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "in");
    client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
    EXPECT_EQ(server.Finish(), "");
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_NE(requests_[1].find("\r\n" + c.answer), std::string::npos) << requests_[1];
    // The client serves the next case too, so its scheme and proxy must not carry over.
    client.SetInt(ZK_HTTP_PROP_AUTH_SCHEME, 0);
    client.SetInt(ZK_HTTP_PROP_PROXY_AUTH_SCHEME, 0);
    client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "");
  }
  // With Basic the credentials go with the request, and such an offer changes nothing: the
  // 401 ends the request, and the next one sends Basic again.
  ScriptedPeer server;
  requests_.clear();
  for (int i = 0; i < 2; ++i) {
    if (i > 0) server.Accept();
    server.Do(Capture())
        .Send(Reply("401 Unauthorized", "WWW-Authenticate: " + digest + ", Basic realm=\"a\"\r\n",
                    ""))
        .Close();
  }
  server.Start();
  Config("KeepAlive=false");
  client.SetText(ZK_HTTP_PROP_USER, "u");
  client.SetText(ZK_HTTP_PROP_PASSWORD, "p");
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  // The second round shows that a Digest offer does not change what the next request sends.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 151);
    EXPECT_EQ(client.LastError(), "HTTP protocol error. 401 Unauthorized.");
  }
  EXPECT_EQ(server.Finish(), "");
  ASSERT_EQ(requests_.size(), 2u);
  for (const std::string& r : requests_)
    EXPECT_NE(r.find("\r\nAuthorization: Basic dTpw\r\n"), std::string::npos) << r;
}

// The gzip member header may come in several reads, each of its optional fields too.
TEST_F(HttpTest, AGzipHeaderSplitAcrossReadsIsJoined) {
  client.SetInt(ZK_HTTP_PROP_ALLOW_HTTP_COMPRESSION, 1);
  // The same stream with FEXTRA, FNAME, FCOMMENT and FHCRC set in its header.
  const std::string fields(
      "\x02\x00xy"
      "name\0"
      "note\0"
      "\x12\x34",
      16);
  // The flags byte at index 3 becomes hex 1e = 2 + 4 + 8 + 16, one bit for each optional field.
  // The 16 bytes of fields go in after the ten fixed ones, which makes a 26-byte header.
  const std::string full =
      kGzip.substr(0, 3) + "\x1e" + kGzip.substr(4, 6) + fields + kGzip.substr(10);
  for (const std::string& body : {kGzip, full}) {
    // 1, 5 and 9 cut the fixed part. In the longer header 13 falls inside the extra field and 21
    // inside the comment; in the plain one both fall in the data.
    for (const size_t first : {size_t{1}, size_t{5}, size_t{9}, size_t{13}, size_t{21}}) {
      SCOPED_TRACE(std::to_string(body.size()) + " " + std::to_string(first));
      ScriptedPeer server;
      std::string request;
      std::atomic<bool> first_read{false};
      server.Do(ReadRequest(&request))
          .Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, first))
          .Do(WaitFor(first_read))
          .Send(body.substr(first))
          .ExpectClose();
      server.Start();
      // The rest goes out only once the first piece has been read on its own.
      client.OnEvent([&](const Event& e) {
        if (e.id == ZK_HTTP_EVENT_TRANSFER) first_read = true;
      });
      EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET,
                                "http://127.0.0.1:" + std::to_string(server.port()) + "/"),
                0)
          << client.LastError();
      // If the call ended without a Transfer event, this frees the peer from its wait.
      first_read = true;
      // The handler refers to first_read, which goes out of scope at the end of this round.
      client.OnEvent(nullptr);
      EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), kPlain);
      EXPECT_EQ(server.Finish(), "");
    }
  }
}

// An IPv6 literal in one URL does not make the next IPv4 address or host name unreachable.
TEST_F(HttpTest, TheAddressFamilyFollowsEachRequestsHost) {
  // Two connections on IPv4 are scripted; the attempts on [::1] must not use them up.
  peer.Do(Drop()).Send(Reply("200 OK", "", "v4")).Close().Accept();
  peer.Do(Drop()).Send(Reply("200 OK", "", "name")).Close();
  peer.Start();
  // Nothing listens on the IPv6 loopback at this port: the request fails to connect.
  EXPECT_NE(
      client.CallText(ZK_HTTP_METHOD_GET, "http://[::1]:" + std::to_string(peer.port()) + "/"), 0);
  EXPECT_EQ(Get("/"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "v4");
  // The second IPv6 attempt sets the family again, this time ahead of a host name instead of an
  // address.
  EXPECT_NE(
      client.CallText(ZK_HTTP_METHOD_GET, "http://[::1]:" + std::to_string(peer.port()) + "/"), 0);
  EXPECT_EQ(
      client.CallText(ZK_HTTP_METHOD_GET, "http://localhost:" + std::to_string(peer.port()) + "/"),
      0)
      << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "name");
  EXPECT_EQ(peer.Finish(), "");
  // A relative redirect stays on the IPv6 host it came from, which keeps its brackets.
  ScriptedPeer six;
  std::string redirected;
  six.Do(Drop()).Send("HTTP/1.1 302 Found\r\nLocation: /b\r\nContent-Length: 0\r\n\r\n").Close();
  six.Accept().Do(ReadRequest(&redirected)).Send(Reply("200 OK", "", "six")).Close();
  // The argument puts this peer on the IPv6 loopback, where the [::1] URL below looks for it.
  six.Start(true);
  client.SetInt(ZK_HTTP_PROP_FOLLOW_REDIRECTS, 1);
  const std::string port = std::to_string(six.port());
  EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, "http://[::1]:" + port + "/a"), 0)
      << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA), "six");
  EXPECT_EQ(six.Finish(), "");
  EXPECT_TRUE(redirected.starts_with("GET /b HTTP/1.1\r\nHost: [::1]:" + port + "\r\n"))
      << redirected;
}

// A challenge the session cannot answer ends the request with the session's reason, and the
// request is not sent again without credentials.
TEST_F(HttpTest, AChallengeThatCannotBeAnsweredGivesTheSessionsReason) {
  for (const bool proxy : {false, true}) {
    SCOPED_TRACE(proxy ? "proxy" : "server");
    ScriptedPeer server;
    requests_.clear();
    const std::string challenge =
        proxy ? "Proxy-Authenticate: NTLM AAAA\r\n" : "WWW-Authenticate: NTLM AAAA\r\n";
    // AAAA is valid Base64 but only three bytes, too short for the 8-byte signature of an NTLM
    // message.
    server.Do(Capture())
        .Send(
            Reply(proxy ? "407 Proxy Authentication Required" : "401 Unauthorized", challenge, ""))
        .ExpectClose();
    server.Start();
    Config("UseSystemSSPI=False");
    client.SetInt(proxy ? ZK_HTTP_PROP_PROXY_AUTH_SCHEME : ZK_HTTP_PROP_AUTH_SCHEME, 4);
    client.SetText(proxy ? ZK_HTTP_PROP_PROXY_USER : ZK_HTTP_PROP_USER, "u");
    client.SetText(proxy ? ZK_HTTP_PROP_PROXY_PASSWORD : ZK_HTTP_PROP_PASSWORD, "p");
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    if (proxy) {
      client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "127.0.0.1");
      client.SetInt(ZK_HTTP_PROP_PROXY_PORT, server.port());
      url = "http://origin.test/";
    }
    // The caller gets the session's own reason rather than a plain 401 or 407.
    EXPECT_EQ(client.CallText(ZK_HTTP_METHOD_GET, url), 151);
    EXPECT_EQ(client.LastError(),
              "Could not process server's NTLM authentication token: invalid signature.");
    client.SetInt(ZK_HTTP_PROP_CONNECTED, 0);
    EXPECT_EQ(server.Finish(), "");
    // One request in all: a repeat without credentials would have been captured or would have
    // upset the script.
    EXPECT_EQ(requests_.size(), 1u);
    client.SetInt(ZK_HTTP_PROP_AUTH_SCHEME, 0);
    client.SetInt(ZK_HTTP_PROP_PROXY_AUTH_SCHEME, 0);
    client.SetText(ZK_HTTP_PROP_PROXY_SERVER, "");
  }
}

}  // namespace
}  // namespace zentrik::test
