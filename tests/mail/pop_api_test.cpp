// POP through its public header, the scripted peer playing the server.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "mail_test_support.h"
#include "support/component_harness.h"
#include "support/pop_events.h"
#include "support/scripted_peer.h"
#include "zentrik/pop.h"

namespace zentrik::test {
namespace {

constexpr char kGreeting[] = "+OK POP3 ready <1896.697170952@dbc.mtview.ca.us>\r\n";

class PopTest : public ::testing::Test {
 protected:
  PopTest() : pop(ZK_TEST_ENTRY_POINTS(POP), PopTextArg) {}

  void Point(const ScriptedPeer& peer) {
    pop.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
    pop.SetInt(ZK_POP_PROP_MAIL_PORT, peer.port());
    pop.SetInt(ZK_POP_PROP_TIMEOUT, 10);
  }
  // The peer's side of a USER/PASS login.
  static void Login(ScriptedPeer& peer) {
    peer.Send(kGreeting)
        .Expect("USER joe\r\n")
        .Send("+OK\r\n")
        .Expect("PASS secret\r\n")
        .Send("+OK maildrop ready\r\n");
  }
  void SetUser() {
    pop.SetText(ZK_POP_PROP_USER, "joe");
    pop.SetText(ZK_POP_PROP_PASSWORD, "secret");
  }
  std::string Traces(int direction) {
    std::string out;
    for (const Event& e : pop.events())
      if (e.id == ZK_POP_EVENT_PROTOCOL_TRACE && e.Int(0) == direction) out += e.Text(1) + "|";
    return out;
  }
  std::string Indexed(int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(POP_Get(pop.object(), id, index, nullptr)));
    return p ? p : "";
  }
  std::string Body() {
    std::string out;
    for (const Event& e : pop.events())
      if (e.id == ZK_POP_EVENT_TRANSFER) out += e.Text(3) + (e.Int(4) ? "\n" : "~");
    return out;
  }

  ComponentHarness pop;
};

TEST_F(PopTest, DefaultsNeedNoServer) {
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MAIL_PORT), 110);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_NUMBER), 1);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_TIMEOUT), 60);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_IDLE), 1);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MAX_LINES), 0);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_COUNT), 0);
  EXPECT_EQ(pop.Config("GetMessageSize"), "0");
  EXPECT_EQ(pop.Config("AutoDecodeSubject"), "True");
  EXPECT_EQ(POP_CheckIndex(pop.object(), ZK_POP_PROP_MESSAGE_HEADER_FIELD, 0), 280);
  EXPECT_EQ(POP_CheckIndex(pop.object(), ZK_POP_PROP_MAX_LINES, 7), 0);
  EXPECT_EQ(pop.SetInt(ZK_POP_PROP_MESSAGE_COUNT, 3), -1);
  for (int id :
       {ZK_POP_PROP_AUTH_MECHANISM, ZK_POP_PROP_CONNECTED, ZK_POP_PROP_FIREWALL_AUTO_DETECT,
        ZK_POP_PROP_FIREWALL_TYPE, ZK_POP_PROP_FIREWALL_PORT, ZK_POP_PROP_INCLUDE_HEADERS,
        ZK_POP_PROP_MESSAGE_HEADER_COUNT, ZK_POP_PROP_MESSAGE_RECIPIENT_COUNT})
    EXPECT_EQ(pop.GetInt(id), 0) << "property " << id;
  for (int id :
       {ZK_POP_PROP_FIREWALL_HOST, ZK_POP_PROP_FIREWALL_PASSWORD, ZK_POP_PROP_FIREWALL_USER,
        ZK_POP_PROP_LOCAL_FILE, ZK_POP_PROP_MAIL_SERVER, ZK_POP_PROP_PASSWORD, ZK_POP_PROP_USER,
        ZK_POP_PROP_MESSAGE_TEXT, ZK_POP_PROP_LAST_REPLY})
    EXPECT_EQ(pop.GetText(id), "") << "property " << id;
  EXPECT_EQ(POP_Get(pop.object(), ZK_POP_PROP_COMMAND, 0, nullptr), 0);

  // Read-only ids refuse a value and leave the last error as it was.
  pop.CallText(ZK_POP_METHOD_LOCALIZE_DATE, "x");
  ASSERT_EQ(pop.LastErrorCode(), 303);
  for (int id = 1; id <= 41; ++id) {
    const bool writable = id <= 9 || id == 11 || id == 13 || id == 14 || id == 15 || id == 16 ||
                          id == 17 || id == 26 || id == 38 || id == 39 || id == 41;
    if (!writable) {
      EXPECT_EQ(POP_Set(pop.object(), id, 0, 0, 0), -1) << "property " << id;
    }
  }
  EXPECT_EQ(pop.LastErrorCode(), 303);
  // The type is the low byte of the value, and brings its port.
  pop.SetInt(ZK_POP_PROP_FIREWALL_TYPE, 0x102);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_FIREWALL_TYPE), 2);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_FIREWALL_PORT), 1080);
  EXPECT_EQ(POP_CheckIndex(pop.object(), ZK_POP_PROP_MESSAGE_RECIPIENT_TYPE, 0), 280);
  EXPECT_EQ(POP_CheckIndex(pop.object(), -1, 0), 0);
  for (int id : {1, 14}) {
    pop.CallText(ZK_POP_METHOD_LOCALIZE_DATE, "x");
    EXPECT_EQ(pop.Call(id), 0);
    EXPECT_EQ(pop.LastErrorCode(), 0) << "method " << id;
  }
  // LocalizeDate answers in UTF-16 in its UTF-16 form.
  const std::u16string local = WideAnswer(POP_Do, pop.object(), ZK_POP_METHOD_LOCALIZE_DATE,
                                          u"Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(local.size(), 19u);
  EXPECT_EQ(local.substr(2, 9), u"/15/1994 ");
}

TEST_F(PopTest, LocalFileKeepsItsTwoFormsApart) {
  ExpectFileNameFormsApart(pop.object(), ZK_POP_PROP_LOCAL_FILE, POP_Get, POP_Set);
}

TEST_F(PopTest, LogsInCountsListsAndRetrievesAMessage) {
  ScriptedPeer peer;
  Login(peer);
  peer.Expect("STAT\r\n").Send("+OK 2 3000000000\r\n");
  peer.Expect("LIST 2\r\n").Send("+OK 2 120\r\n");
  peer.Expect("UIDL 2\r\n").Send("+OK 2 \t xyz\r\n");
  peer.Expect("UIDL 2\r\n").Send("+OK 2 xyz\r\n");
  peer.Expect("LIST\r\n").Send("+OK\r\n1 99\r\n2 120\r\n.\r\n");
  peer.Expect("UIDL\r\n").Send("+OK\r\n1 abc\r\n2\r\n.\r\n");
  peer.Expect("RETR 2\r\n")
      .Send(
          "+OK\r\nFrom: Ann <ann@example.com>\r\nTo: a@x.org, \"B b\" <b@y.org>\r\n"
          "Subject: =?utf-8?Q?a_b?=\r\n\tnext\r\nDate: Tue, 15 Nov 1994 08:12:31 GMT\r\n")
      .Send("\r\n..dot\r\nlone\r.cr\r\n")
      .Send(".\r\n");
  peer.Expect("DELE 2\r\n").Send("+OK deleted\r\n");
  peer.Expect("RSET\r\n").Send("+OK reset\r\n");
  peer.Expect("NOOP\r\n").Send("+OK nothing\r\n");
  peer.Expect("QUIT\r\n").Send("+OK bye\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0) << pop.LastError();
  EXPECT_EQ(Traces(0), "USER joe|PASS ********|");
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_COUNT), 2);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_COUNT), 2);  // STAT once
  const auto total = reinterpret_cast<const int64_t*>(
      static_cast<intptr_t>(POP_Get(pop.object(), ZK_POP_PROP_TOTAL_SIZE, 0, nullptr)));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(*total, 3000000000LL);
  pop.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, 2);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_SIZE), 120);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_SIZE), 120);  // LIST 2 once
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_UID), "xyz");
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_UID), "xyz");  // asked each time

  ASSERT_EQ(pop.Call(ZK_POP_METHOD_LIST_MESSAGE_SIZES), 0);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_LIST_MESSAGE_UIDS), 0);
  std::string listed;
  for (const Event& e : pop.events())
    if (e.id == ZK_POP_EVENT_MESSAGE_LIST)
      listed += std::to_string(e.Int(0)) + "/" + e.Text(1) + "/" + std::to_string(e.Int(2)) + " ";
  EXPECT_EQ(listed, "1//99 2//120 1/abc/0 2//0 ");

  // Header (H), StartTransfer (S), Transfer (T with its count, read by address), EndTransfer
  // (E), in the order raised.
  std::string sequence;
  pop.OnEvent([&](const Event& e) {
    if (e.id == ZK_POP_EVENT_HEADER) sequence += "H,";
    if (e.id == ZK_POP_EVENT_START_TRANSFER) sequence += "S" + std::to_string(e.Int(0)) + ",";
    if (e.id == ZK_POP_EVENT_END_TRANSFER) sequence += "E" + std::to_string(e.Int(0)) + ",";
    if (e.id == ZK_POP_EVENT_TRANSFER)
      sequence +=
          "T" +
          std::to_string(*reinterpret_cast<const int64_t*>(static_cast<intptr_t>(e.numbers[1]))) +
          ",";
  });
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 0) << pop.LastError();
  pop.OnEvent(nullptr);
  // A "." after a lone CR is text, not the end of the message.
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_TEXT), ".dot\r\nlone\r.cr\r\n");
  EXPECT_EQ(Body(), ".dot\nlone\r.cr\n");
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_SUBJECT), "a b\tnext");
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_DATE), "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_HEADER_COUNT), 4);
  EXPECT_EQ(Indexed(ZK_POP_PROP_MESSAGE_HEADER_VALUE, 2), "=?utf-8?Q?a_b?=\tnext");
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_RECIPIENT_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_POP_PROP_MESSAGE_RECIPIENT_ADDRESS, 1), "b@y.org");
  EXPECT_EQ(Indexed(ZK_POP_PROP_MESSAGE_RECIPIENT_NAME, 1), "B b");
  EXPECT_EQ(Indexed(ZK_POP_PROP_MESSAGE_RECIPIENT_ADDRESS, 2), "");
  EXPECT_EQ(pop.LastErrorCode(), 432);
  EXPECT_EQ(pop.Count(ZK_POP_EVENT_START_TRANSFER), 1);
  EXPECT_EQ(pop.Count(ZK_POP_EVENT_END_TRANSFER), 1);
  EXPECT_EQ(sequence, "H,H,H,H,H,S1,T137,T147,E1,");
  EXPECT_EQ(Traces(2), "Connecting to mail server.|Connected.|");

  // A new message number forgets the message.
  pop.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, 1);
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_TEXT), "");
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_SUBJECT), "");
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_FROM), "");
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_HEADER_COUNT), 0);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_RECIPIENT_COUNT), 0);

  std::string local;
  EXPECT_EQ(pop.CallText(ZK_POP_METHOD_LOCALIZE_DATE, "Tue, 15 Nov 1994 08:12:31 GMT", &local), 0);
  EXPECT_EQ(local.size(), 19u);

  pop.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, 2);
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_DELETE), 0) << pop.LastError();
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_RESET), 0) << pop.LastError();
  EXPECT_EQ(pop.SetText(ZK_POP_PROP_COMMAND, "NOOP"), 0) << pop.LastError();
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_LAST_REPLY), "+OK nothing");
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_DISCONNECT), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// A message text converted from its charset, and headers decoded from their encoded words, read
// in the object's code page and whole in the UTF-16 forms.
TEST_F(PopTest, ConvertedTextsAreWholeInUtf16) {
  const std::vector<ConvertedTextCase> cases = ConvertedTextCases();
  ScriptedPeer peer;
  Login(peer);
  for (const ConvertedTextCase& c : cases) {
    peer.Expect("RETR 1\r\n")
        .Send("+OK\r\nFrom: " + c.encoded_word + " <a@x.org>\r\nSubject: Re: " + c.encoded_word +
              "\r\nContent-Type: text/plain; charset=" + c.charset + "\r\n\r\n" + c.body +
              "\r\n.\r\n");
  }
  peer.Start();
  Point(peer);
  SetUser();
  ASSERT_EQ(pop.CallText(ZK_POP_METHOD_CONFIG, "CodePage=1252"), 0);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0) << pop.LastError();
  pop.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, 1);
  for (const ConvertedTextCase& c : cases) {
    SCOPED_TRACE(c.charset);
    ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 0) << pop.LastError();
    EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_TEXT), c.narrow + "\r\n");
    EXPECT_EQ(pop.GetWide(ZK_POP_PROP_MESSAGE_TEXT), c.wide + u"\r\n");
    EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_SUBJECT), "Re: " + c.narrow);
    EXPECT_EQ(pop.GetWide(ZK_POP_PROP_MESSAGE_SUBJECT), u"Re: " + c.wide);
    EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_FROM), c.narrow + " <a@x.org>");
    EXPECT_EQ(pop.GetWide(ZK_POP_PROP_MESSAGE_FROM), c.wide + u" <a@x.org>");
  }
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(PopTest, ApopSendsTheDigestOfTheGreetingsTimestamp) {
  // The timestamp alone is digested, wherever it stands in the greeting.
  for (const char* greeting :
       {kGreeting, "+OK <1896.697170952@dbc.mtview.ca.us> POP3 server ready\r\n"}) {
    ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(POP), PopTextArg);
    ScriptedPeer peer;
    peer.Send(greeting)
        .Expect("APOP mrose c4c9334bac560ecc979e58001b3e22fb\r\n")
        .Send("+OK\r\n")
        .ExpectClose();
    peer.Start();
    fresh.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
    fresh.SetInt(ZK_POP_PROP_MAIL_PORT, peer.port());
    fresh.SetInt(ZK_POP_PROP_TIMEOUT, 10);
    fresh.SetInt(ZK_POP_PROP_AUTH_MECHANISM, 3);
    fresh.SetText(ZK_POP_PROP_USER, "mrose");
    fresh.SetText(ZK_POP_PROP_PASSWORD, "tanstaaf");
    EXPECT_EQ(fresh.Call(ZK_POP_METHOD_CONNECT), 0) << greeting << fresh.LastError();
    fresh.SetInt(ZK_POP_PROP_CONNECTED, 0);  // no QUIT
    EXPECT_EQ(peer.Finish(), "") << greeting;
  }
}

TEST_F(PopTest, SaslPlainHidesItsAnswerAndALineBreakSendsNothing) {
  ScriptedPeer peer;
  peer.Send("+OK ready\r\n")
      .Expect("AUTH PLAIN\r\n")
      .Send("+ \r\n")
      .Expect(Base64(std::string("\0joe\0secret", 11)) + "\r\n")
      .Send("+OK\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  pop.SetInt(ZK_POP_PROP_AUTH_MECHANISM, 4);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0) << pop.LastError();
  EXPECT_EQ(Traces(0), "AUTH PLAIN|********|");
  // A user with a line break would add a command of its own.
  pop.SetInt(ZK_POP_PROP_AUTH_MECHANISM, 0);
  pop.SetText(ZK_POP_PROP_USER, "joe\r\nDELE 1");
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 171);
  pop.SetInt(ZK_POP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(PopTest, ARawCommandWithALineBreakSendsNothing) {
  ScriptedPeer peer;
  Login(peer);
  peer.Expect("NOOP\r\n").Send("+OK fine\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0) << pop.LastError();
  for (const char* command : {"NOOP\r\nDELE 4", "NOOP\nDELE 4", "NOOP\r"}) {
    EXPECT_EQ(pop.SetText(ZK_POP_PROP_COMMAND, command), 171) << command;
    EXPECT_EQ(pop.LastError(), "The argument must not contain CR or LF.");
  }
  EXPECT_EQ(pop.SetText(ZK_POP_PROP_COMMAND, "NOOP"), 0) << pop.LastError();
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_LAST_REPLY), "+OK fine");
  pop.SetInt(ZK_POP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(PopTest, AWrongDigestMd5ProofClosesTheConnection) {
  ScriptedPeer peer;
  const std::string challenge =
      "realm=\"x\",nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\",charset=utf-8,algorithm=md5-sess";
  peer.Send("+OK ready\r\n")
      .Expect("AUTH DIGEST-MD5\r\n")
      .Send("+ " + Base64(challenge) + "\r\n")
      .Do([](TestSocket& s) { ReadPeerLine(s); })
      .Send("+ " + Base64("rspauth=00000000000000000000000000000000") + "\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  pop.SetInt(ZK_POP_PROP_AUTH_MECHANISM, 5);
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 171);
  EXPECT_EQ(pop.LastError(), "+ " + Base64("rspauth=00000000000000000000000000000000"));
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(PopTest, AMessageCutAtAnyByteIsNeverASuccess) {
  const std::string message = "Subject: s\r\n\r\nline one\r\n..two\r\n.\r\n";
  for (size_t cut = 0; cut < message.size(); ++cut) {
    ComponentHarness client(ZK_TEST_ENTRY_POINTS(POP), PopTextArg);
    ScriptedPeer peer;
    peer.Send("+OK\r\n").Expect("USER joe\r\n").Send("+OK\r\n").Expect("PASS secret\r\n");
    peer.Send("+OK\r\n").Expect("RETR 1\r\n").Send("+OK\r\n" + message.substr(0, cut)).Close();
    peer.Start();
    client.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
    client.SetInt(ZK_POP_PROP_MAIL_PORT, peer.port());
    client.SetInt(ZK_POP_PROP_TIMEOUT, 10);
    client.SetText(ZK_POP_PROP_USER, "joe");
    client.SetText(ZK_POP_PROP_PASSWORD, "secret");
    ASSERT_EQ(client.Call(ZK_POP_METHOD_CONNECT), 0);
    EXPECT_NE(client.Call(ZK_POP_METHOD_RETRIEVE), 0) << "cut at " << cut;
    EXPECT_EQ(peer.Finish(), "");
  }
}

TEST_F(PopTest, InterruptFromAnEventEndsRetrieveAndDisconnectSkipsQuit) {
  ScriptedPeer peer;
  Login(peer);
  peer.Expect("RETR 1\r\n").Send("+OK\r\nSubject: s\r\n\r\nfirst\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0);
  pop.OnEvent([&](const Event& e) {
    if (e.id == ZK_POP_EVENT_TRANSFER) {
      // Asking for a figure in mid-reply sends nothing.
      EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_COUNT), 0);
      EXPECT_EQ(pop.LastErrorCode(), 174);
      EXPECT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 174);
      pop.Call(ZK_POP_METHOD_INTERRUPT);
    }
  });
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 301);
  pop.OnEvent(nullptr);
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_DISCONNECT), 0);
  EXPECT_NE(Traces(2).find("Forcing disconnection from mail server."), std::string::npos);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(PopTest, DestroyFromAHeaderEventEndsTheCall) {
  ScriptedPeer peer;
  Login(peer);
  peer.Expect("RETR 1\r\n").Send("+OK\r\nSubject: s\r\nTo: t@x\r\n\r\nbody\r\n.\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0);
  pop.OnEvent([&](const Event& e) {
    if (e.id == ZK_POP_EVENT_HEADER) pop.Destroy();
  });
  pop.Call(ZK_POP_METHOD_RETRIEVE);
  EXPECT_FALSE(pop.alive());
  EXPECT_EQ(pop.events_after_destroy(), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(PopTest, TopWithHeadersOnlyAndIncludeHeadersAndLocalFile) {
  const std::string name = ::testing::TempDir() + "pop_local_file.txt";
  ScriptedPeer peer;
  Login(peer);
  peer.Expect("TOP 1 1\r\n").Send("+OK\r\nSubject: one\r\n.\r\n");
  peer.Expect("RETR 1\r\n").Send("+OK\r\nX-A: 1\r\n\r\n..b\r\n.\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE_HEADERS), 0);
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MAX_LINES), 0);
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_SUBJECT), "one");
  EXPECT_EQ(pop.Count(ZK_POP_EVENT_END_TRANSFER), 1);
  pop.SetInt(ZK_POP_PROP_INCLUDE_HEADERS, 1);
  pop.SetText(ZK_POP_PROP_LOCAL_FILE, name);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 0) << pop.LastError();
  // The earlier message's subject is gone.
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_SUBJECT), "");
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_TEXT), "X-A: 1\r\n\r\n.b\r\n");
  std::ifstream in(name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "X-A: 1\r\n\r\n.b\r\n");
  pop.SetInt(ZK_POP_PROP_CONNECTED, 0);
  std::remove(name.c_str());
  EXPECT_EQ(peer.Finish(), "");
}

// A message that could not be stored is no success, though it is read to its end; a call
// refused while a message arrives leaves that message's text whole.
TEST_F(PopTest, AFailedWriteIsNoSuccessAndARefusedCallKeepsTheText) {
#ifdef _WIN32
  const std::string full = "Z:\\dev\\full";
#else
  const std::string full = "/dev/full";
#endif
  ScriptedPeer peer;
  Login(peer);
  peer.Expect("RETR 1\r\n").Send("+OK\r\nSubject: s\r\n\r\nlost\r\n.\r\n");
  peer.Expect("RETR 2\r\n").Send("+OK\r\nSubject: t\r\n\r\nkept\r\nwhole\r\n.\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0);
  pop.SetText(ZK_POP_PROP_LOCAL_FILE, full);
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 7);
  EXPECT_EQ(pop.LastError(), "Error writing to LocalFile");
  const Event* error = pop.Last(ZK_POP_EVENT_ERROR);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Int(0), 7);
  pop.SetText(ZK_POP_PROP_LOCAL_FILE, "");
  pop.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, 2);
  int refused = -1;
  pop.OnEvent([&](const Event& e) {
    if (e.id == ZK_POP_EVENT_TRANSFER && refused == -1) refused = pop.Call(ZK_POP_METHOD_RETRIEVE);
  });
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 0) << pop.LastError();
  pop.OnEvent(nullptr);
  EXPECT_EQ(refused, 174);
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_TEXT), "kept\r\nwhole\r\n");
  pop.SetInt(ZK_POP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(PopTest, LongLinesAreJoinedAndPercentCountsAgainstTheListedSize) {
  const std::string subject(40, 's');
  ScriptedPeer peer;
  Login(peer);
  peer.Expect("LIST 1\r\n").Send("+OK 1 1000\r\n");
  peer.Expect("RETR 1\r\n")
      .Send("+OK\r\nSubject: " + subject + "\r\n\r\n" + std::string(30, 'b') + ".x\r\n.\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  SetUser();
  ASSERT_EQ(pop.Config("MaxLineLength=16"), "");
  ASSERT_EQ(pop.Config("GetMessageSize=1"), "");
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 0) << pop.LastError();
  // The pieces of the header line make one header; a "." inside a body line is text.
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_HEADER_COUNT), 1);
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_SUBJECT), subject);
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_TEXT), std::string(30, 'b') + ".x\r\n");
  const Event* last = pop.Last(ZK_POP_EVENT_TRANSFER);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Int(2), (51 + 2 + 34) * 100 / 997);  // header bytes count too
  pop.SetInt(ZK_POP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test
