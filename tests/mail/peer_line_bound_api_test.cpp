// One line from a server is bounded, in every mail and news client: a greeting, a reply or a
// listing line that never ends fails the call with the protocol's error and closes the
// connection, while a literal (data) may hold a line of any length.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "zentrik/imap.h"
#include "zentrik/nntp.h"
#include "zentrik/pop.h"
#include "zentrik/smtp.h"

namespace zentrik::test {
namespace {

constexpr char kTooLong[] = "Protocol error: the server sent a line longer than the limit.";
// Past the bound of 16 MiB, and far below what a client would hold without one.
constexpr size_t kEndless = (size_t{16} << 20) + 4096;

bool NoTexts(int, int) { return false; }

// Sends a line start and then bytes without a line end until the client closes.
ScriptedPeer& Endless(ScriptedPeer& peer, std::string start) {
  return peer.Do([start](TestSocket& socket) {
    if (!socket.SendAll(start)) return;
    const std::string block(65536, 'x');
    for (size_t sent = 0; sent < 2 * kEndless; sent += block.size())
      if (!socket.SendAll(block)) return;
  });
}

struct Row {
  const char* name;
  EntryPoints entry;
  int server, port, timeout, connected;
  std::function<void(ScriptedPeer&)> script;
  std::function<int(ComponentHarness&)> call;
  int code;
};

TEST(PeerLineBound, AnEndlessLineFailsTheCallAndClosesTheConnection) {
  const Row rows[] = {
      {"IMAP greeting", ZK_TEST_ENTRY_POINTS(IMAP), ZK_IMAP_PROP_MAIL_SERVER,
       ZK_IMAP_PROP_MAIL_PORT, ZK_IMAP_PROP_TIMEOUT, ZK_IMAP_PROP_CONNECTED,
       [](ScriptedPeer& p) { Endless(p, "* OK "); },
       [](ComponentHarness& c) { return c.Call(ZK_IMAP_METHOD_CONNECT); }, 311},
      {"SMTP greeting", ZK_TEST_ENTRY_POINTS(SMTP), ZK_SMTP_PROP_MAIL_SERVER,
       ZK_SMTP_PROP_MAIL_PORT, ZK_SMTP_PROP_TIMEOUT, ZK_SMTP_PROP_CONNECTED,
       [](ScriptedPeer& p) { Endless(p, "220 "); },
       [](ComponentHarness& c) { return c.Call(ZK_SMTP_METHOD_CONNECT); }, 161},
      {"SMTP reply", ZK_TEST_ENTRY_POINTS(SMTP), ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT,
       ZK_SMTP_PROP_TIMEOUT, ZK_SMTP_PROP_CONNECTED,
       [](ScriptedPeer& p) { Endless(p.Send("220 ok\r\n").Expect("EHLO h\r\n"), "250-"); },
       [](ComponentHarness& c) {
         c.Config("Hello=h");
         return c.Call(ZK_SMTP_METHOD_CONNECT);
       },
       161},
      {"POP greeting", ZK_TEST_ENTRY_POINTS(POP), ZK_POP_PROP_MAIL_SERVER, ZK_POP_PROP_MAIL_PORT,
       ZK_POP_PROP_TIMEOUT, ZK_POP_PROP_CONNECTED, [](ScriptedPeer& p) { Endless(p, "+OK "); },
       [](ComponentHarness& c) { return c.Call(ZK_POP_METHOD_CONNECT); }, 171},
      {"POP message header line", ZK_TEST_ENTRY_POINTS(POP), ZK_POP_PROP_MAIL_SERVER,
       ZK_POP_PROP_MAIL_PORT, ZK_POP_PROP_TIMEOUT, ZK_POP_PROP_CONNECTED,
       [](ScriptedPeer& p) {
         Endless(p.Send("+OK ready\r\n")
                     .Expect("USER u\r\n")
                     .Send("+OK\r\n")
                     .Expect("PASS p\r\n")
                     .Send("+OK\r\n")
                     .Expect("RETR 1\r\n"),
                 "+OK\r\nSubject: ");
       },
       [](ComponentHarness& c) {
         c.SetText(ZK_POP_PROP_USER, "u");
         c.SetText(ZK_POP_PROP_PASSWORD, "p");
         if (const int code = c.Call(ZK_POP_METHOD_CONNECT); code != 0) return code;
         return c.Call(ZK_POP_METHOD_RETRIEVE);
       },
       171},
      {"NNTP greeting", ZK_TEST_ENTRY_POINTS(NNTP), ZK_NNTP_PROP_NEWS_SERVER,
       ZK_NNTP_PROP_NEWS_PORT, ZK_NNTP_PROP_TIMEOUT, ZK_NNTP_PROP_CONNECTED,
       [](ScriptedPeer& p) { Endless(p, "200 "); },
       [](ComponentHarness& c) { return c.Call(ZK_NNTP_METHOD_CONNECT); }, 181},
      {"NNTP listing line", ZK_TEST_ENTRY_POINTS(NNTP), ZK_NNTP_PROP_NEWS_SERVER,
       ZK_NNTP_PROP_NEWS_PORT, ZK_NNTP_PROP_TIMEOUT, ZK_NNTP_PROP_CONNECTED,
       [](ScriptedPeer& p) { Endless(p.Send("200 ready\r\n").Expect("LIST\r\n"), "215 l\r\na"); },
       [](ComponentHarness& c) { return c.Call(ZK_NNTP_METHOD_LIST_GROUPS); }, 181},
  };
  for (const Row& row : rows) {
    ComponentHarness client(row.entry, NoTexts);
    ScriptedPeer peer;
    row.script(peer);
    peer.ExpectClose();
    peer.Start();
    client.SetText(row.server, "127.0.0.1");
    client.SetInt(row.port, peer.port());
    client.SetInt(row.timeout, 20);
    EXPECT_EQ(row.call(client), row.code) << row.name;
    EXPECT_EQ(client.LastError(), kTooLong) << row.name;
    EXPECT_EQ(client.GetInt(row.connected), 0) << row.name;
    EXPECT_EQ(peer.Finish(), "") << row.name;
  }
}

// A literal is data: one of its lines may be longer than any reply line.
TEST(PeerLineBound, ALiteralLineIsNotBounded) {
  const std::string header = "X-Long: " + std::string(kEndless, 'y') + "\r\n\r\n";
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(IMAP), NoTexts);
  ScriptedPeer peer;
  peer.Send("* OK ready\r\n")
      .Expect("x0000 LOGIN u p\r\n")
      .Send("x0000 OK done\r\n")
      .Expect("x0001 SELECT \"INBOX\"\r\n")
      .Send("* 1 EXISTS\r\nx0001 OK done\r\n")
      .Expect("x0002 FETCH 1 RFC822.HEADER\r\n")
      .Send("* 1 FETCH (RFC822.HEADER {" + std::to_string(header.size()) + "}\r\n" + header +
            ")\r\nx0002 OK done\r\n")
      .ExpectClose();
  peer.Start();
  client.SetText(ZK_IMAP_PROP_MAIL_SERVER, "127.0.0.1");
  client.SetInt(ZK_IMAP_PROP_MAIL_PORT, peer.port());
  client.SetInt(ZK_IMAP_PROP_TIMEOUT, 20);
  client.SetText(ZK_IMAP_PROP_USER, "u");
  client.SetText(ZK_IMAP_PROP_PASSWORD, "p");
  client.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
  ASSERT_EQ(client.Call(ZK_IMAP_METHOD_SELECT_MAILBOX), 0) << client.LastError();
  client.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  // The line is read whole and reported; the connection stays for the next command.
  EXPECT_EQ(client.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_HEADERS), 0) << client.LastError();
  EXPECT_EQ(client.Count(ZK_IMAP_EVENT_HEADER), 2);
  EXPECT_EQ(client.GetInt(ZK_IMAP_PROP_CONNECTED), 1);
  client.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test
