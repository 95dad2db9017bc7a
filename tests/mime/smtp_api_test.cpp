// SMTP through its public header, the scripted peer playing the mail server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "support/smtp_events.h"
#include "zentrik/smtp.h"

namespace zentrik::test {
namespace {

namespace fs = std::filesystem;

constexpr char kDate[] = "Mon, 1 Jan 2024 10:00:00 GMT";
constexpr char kHeaders[] =
    "To: rcpt@example.org\r\nFrom: sender@example.com\r\nSubject: Hi\r\n"
    "Date: Mon, 1 Jan 2024 10:00:00 GMT\r\nMessage-Id: <id@example.com>\r\n\r\n";

// A scratch folder, removed at the end.
struct TempFolder {
  TempFolder() {
    path = fs::temp_directory_path() /
           ("zk_smtp_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
            std::to_string(std::rand()));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  // The folder as the library takes it: a Windows path under Wine, a POSIX one here.
  std::string text() const { return path.string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path path;
};

std::string IndexedText(zk_object* object, int id, int index) {
  const auto p =
      reinterpret_cast<const char*>(static_cast<intptr_t>(SMTP_Get(object, id, index, nullptr)));
  return p ? std::string(p) : std::string();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The value of a field of a header block, unfolded.
std::string FieldValue(const std::string& block, const std::string& name) {
  const size_t at = block.find("\r\n" + name + ": ") != std::string::npos
                        ? block.find("\r\n" + name + ": ") + 2
                        : (block.rfind(name + ": ", 0) == 0 ? 0 : std::string::npos);
  if (at == std::string::npos) return "<missing>";
  std::string value;
  for (size_t i = at + name.size() + 2; i < block.size(); ++i) {
    if (block.compare(i, 2, "\r\n") == 0) {
      if (i + 2 < block.size() && (block[i + 2] == ' ' || block[i + 2] == '\t')) {
        ++i;
        continue;
      }
      break;
    }
    value.push_back(block[i]);
  }
  return value;
}

std::string Base64Decoded(const std::string& text) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0, acc = 0;
  for (char c : text) {
    const size_t v = alphabet.find(c);
    if (v == std::string::npos) break;
    acc = (acc << 6) | static_cast<int>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

// What a reader makes of an unfolded value: each encoded word decoded, the white space between
// two encoded words dropped. A word counts only where white space or the value's ends surround
// it; its decoded bytes go to `words`.
std::string ReadEncodedWords(const std::string& value, std::vector<std::string>* words) {
  std::string out, pending_space;
  bool last_was_word = false;
  for (size_t i = 0; i < value.size();) {
    if (value[i] == ' ' || value[i] == '\t') {
      pending_space.push_back(value[i++]);
      continue;
    }
    const size_t end = value.find_first_of(" \t", i);
    const std::string token = value.substr(i, end == std::string::npos ? end : end - i);
    i += token.size();
    const bool word = token.size() > 8 && token.rfind("=?", 0) == 0 && token.ends_with("?=") &&
                      token.find("?B?") != std::string::npos;
    if (word) {
      const size_t at = token.find("?B?");
      words->push_back(Base64Decoded(token.substr(at + 3, token.size() - at - 5)));
      if (!last_was_word) out.append(pending_space);
      out.append(words->back());
    } else {
      out.append(pending_space).append(token);
    }
    pending_space.clear();
    last_was_word = word;
  }
  return out + pending_space;
}

class SmtpTest : public ::testing::Test {
 protected:
  SmtpTest() : client(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg) {
    client.Config("Hello=client.test");
    client.SetInt(ZK_SMTP_PROP_TIMEOUT, 20);
  }

  void UsePeer() {
    peer.Start();
    client.SetText(ZK_SMTP_PROP_MAIL_SERVER, "127.0.0.1");
    client.SetInt(ZK_SMTP_PROP_MAIL_PORT, peer.port());
  }
  // The plain message of kHeaders with the body "Hello".
  void SetMessage() {
    client.SetText(ZK_SMTP_PROP_FROM, "sender@example.com");
    client.SetText(ZK_SMTP_PROP_TO, "rcpt@example.org");
    client.SetText(ZK_SMTP_PROP_SUBJECT, "Hi");
    client.SetText(ZK_SMTP_PROP_DATE, kDate);
    client.SetText(ZK_SMTP_PROP_MESSAGE_ID, "<id@example.com>");
    client.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, "Hello");
  }
  ScriptedPeer& Greet() {
    return peer.Send("220 mail ready\r\n").Expect("EHLO client.test\r\n").Send("250 ok\r\n");
  }
  ScriptedPeer& Envelope() {
    return peer.Expect("RSET\r\n")
        .Send("250 ok\r\n")
        .Expect("MAIL FROM: <sender@example.com>\r\n")
        .Send("250 ok\r\n")
        .Expect("RCPT TO:<rcpt@example.org>\r\n")
        .Send("250 ok\r\n")
        .Expect("DATA\r\n")
        .Send("354 go\r\n");
  }
  ScriptedPeer& Quit() { return peer.Expect("QUIT\r\n").Send("221 bye\r\n").ExpectClose(); }
  std::vector<std::string> Trail(int direction) {
    std::vector<std::string> out;
    for (const Event& e : client.events())
      if (e.id == ZK_SMTP_EVENT_PROTOCOL_TRAIL && e.Int(0) == direction) out.push_back(e.Text(1));
    return out;
  }

  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(SmtpTest, NewObjectDefaults) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg);
  EXPECT_EQ(fresh.GetInt(ZK_SMTP_PROP_USE_EHLO), -1);
  EXPECT_EQ(fresh.GetInt(ZK_SMTP_PROP_AUTH_MECHANISM), 0);
  EXPECT_EQ(fresh.GetInt(ZK_SMTP_PROP_MAIL_PORT), 25);
  EXPECT_EQ(fresh.GetInt(ZK_SMTP_PROP_TIMEOUT), 60);
  EXPECT_EQ(fresh.GetText(ZK_SMTP_PROP_DATE), "*");
  EXPECT_EQ(fresh.GetText(ZK_SMTP_PROP_MESSAGE_ID), "*");
  EXPECT_EQ(fresh.GetInt(ZK_SMTP_PROP_IDLE), 1);
  EXPECT_EQ(fresh.GetInt(ZK_SMTP_PROP_CONNECTED), 0);
  EXPECT_EQ(fresh.GetInt(ZK_SMTP_PROP_RECIPIENT_COUNT), 0);
}

TEST_F(SmtpTest, RecipientsAndIndexedProperties) {
  client.SetText(ZK_SMTP_PROP_TO, "a@x.org, \"Bee\" <b@x.org>");
  client.SetText(ZK_SMTP_PROP_CC, "c@x.org");
  ASSERT_EQ(client.GetInt(ZK_SMTP_PROP_RECIPIENT_COUNT), 3);
  EXPECT_EQ(client.GetText(ZK_SMTP_PROP_TO), "a@x.org, \"Bee\" <b@x.org>");
  EXPECT_EQ(client.GetText(ZK_SMTP_PROP_CC), "c@x.org");
  EXPECT_EQ(SMTP_Get(client.object(), ZK_SMTP_PROP_RECIPIENT_TYPE, 2, nullptr), 1);
  EXPECT_EQ(IndexedText(client.object(), ZK_SMTP_PROP_RECIPIENT_NAME, 1), "Bee");
  // Outside the list: empty text and 432 on reading, 432 without the epilogue on setting.
  EXPECT_EQ(IndexedText(client.object(), ZK_SMTP_PROP_RECIPIENT_ADDRESS, 3), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(SMTP_CheckIndex(client.object(), ZK_SMTP_PROP_RECIPIENT_ADDRESS, 3), 280);
  client.SetText(ZK_SMTP_PROP_SUBJECT, "x");
  EXPECT_EQ(SMTP_Set(client.object(), ZK_SMTP_PROP_RECIPIENT_TYPE, 7, 1, 0), 432);
  EXPECT_EQ(client.LastErrorCode(), 0);
  EXPECT_EQ(client.SetInt(ZK_SMTP_PROP_RECIPIENT_COUNT, 1), 0);
  EXPECT_EQ(client.GetInt(ZK_SMTP_PROP_RECIPIENT_COUNT), 1);
}

TEST_F(SmtpTest, HeaderTextListsTheFieldsInOrder) {
  client.SetText(ZK_SMTP_PROP_FROM, "sender@example.com");
  client.SetText(ZK_SMTP_PROP_TO, "rcpt@example.org");
  client.SetText(ZK_SMTP_PROP_SUBJECT, "Hi");
  const std::string block = client.GetText(ZK_SMTP_PROP_HEADER_TEXT);
  EXPECT_EQ(client.GetInt(ZK_SMTP_PROP_HEADER_COUNT), 5);
  EXPECT_EQ(
      block.rfind("To: rcpt@example.org\r\nFrom: sender@example.com\r\nSubject: Hi\r\nDate: ", 0),
      0u);
  EXPECT_NE(block.find(" GMT\r\nMessage-Id: <"), std::string::npos);
  EXPECT_NE(block.find("l@example.com>\r\n\r\n"), std::string::npos);
  EXPECT_EQ(IndexedText(client.object(), ZK_SMTP_PROP_HEADER_NAME, 4), "Message-Id");

  // Message-Id completions, and header lines that may not add lines of their own.
  client.SetText(ZK_SMTP_PROP_MESSAGE_ID, "abc");
  client.SetText(ZK_SMTP_PROP_DISPOSITION_NOTIFICATION_TO, "n@x.org\r\nBcc: evil@x.org\r\n");
  client.SetInt(ZK_SMTP_PROP_PRIORITY, 2);
  const std::string next = client.GetText(ZK_SMTP_PROP_HEADER_TEXT);
  EXPECT_NE(next.find("Message-Id: <abc@example.com>\r\n"), std::string::npos);
  EXPECT_NE(
      next.find("Disposition-Notification-To: n@x.org Bcc: evil@x.org\r\nPriority: Urgent\r\n"),
      std::string::npos);
}

TEST_F(SmtpTest, OtherHeadersKeepContinuationLinesAndCanReplaceAll) {
  SetMessage();
  client.SetText(ZK_SMTP_PROP_OTHER_HEADERS,
                 "X-Url: http://a/b\r\n\tc:d\r\nX-Empty:\r\n more\nX-Lf: 1");
  const std::string block = client.GetText(ZK_SMTP_PROP_HEADER_TEXT);
  // A bare LF ends a line as CR LF does, and goes out as CR LF.
  EXPECT_NE(block.find("X-Url: http://a/b\r\n\tc:d\r\nX-Empty: \r\n more\r\nX-Lf: 1\r\n\r\n"),
            std::string::npos)
      << block;
  client.SetText(ZK_SMTP_PROP_OTHER_HEADERS, "\r\nX-Only: 1");
  EXPECT_EQ(client.GetText(ZK_SMTP_PROP_HEADER_TEXT), "X-Only: 1\r\n\r\n");
}

TEST_F(SmtpTest, OtherHeadersThatAreNoHeaderLinesQueueNothing) {
  // A blank line would end the header block early and put the rest in the body, a lone "."
  // would end the data, and a line that is no field would go out as it stands.
  const char* const refused[] = {
      "X-A: 1\r\n\r\nX-B: 2",  "X-A: 1\n\nX-B: 2", "X-A: 1\n.\nMAIL FROM:<m@evil.test>",
      "X-A: 1\r\n.\r\nX-B: 2", "X-A: 1\rX-B: 2",   "X-A: 1\r\ntail",
      "\r\njunk\r\nX-A: 1",    " X-A: 1",          "X A: 1",
  };
  for (const char* text : refused) {
    TempFolder folder;
    SetMessage();
    client.SetText(ZK_SMTP_PROP_OTHER_HEADERS, text);
    std::string name;
    EXPECT_EQ(client.CallText(ZK_SMTP_METHOD_QUEUE, folder.text(), &name), 161) << text;
    EXPECT_NE(client.LastError().find("OtherHeaders"), std::string::npos) << client.LastError();
    EXPECT_TRUE(folder.Names().empty()) << text;
    client.GetText(ZK_SMTP_PROP_HEADER_TEXT);
    EXPECT_EQ(client.LastErrorCode(), 161) << text;
  }
}

TEST_F(SmtpTest, EncodedWordsKeepTheBlankBetweenThem) {
  client.Config("Charset=utf-8");
  client.Config("MaxHeaderLength=20");
  client.SetText(ZK_SMTP_PROP_SUBJECT, "plain \xC3\xA9t\xC3\xA9 \xC3\xA0 la plage");
  client.SetText(ZK_SMTP_PROP_FROM, "s@x.org");
  const std::string block = client.GetText(ZK_SMTP_PROP_HEADER_TEXT);
  const size_t at = block.find("Subject: ");
  ASSERT_NE(at, std::string::npos);
  const std::string subject = block.substr(at, block.find("\r\nDate:") - at);
  EXPECT_EQ(subject.rfind("Subject: plain\r\n =?utf-8?B?", 0), 0u) << subject;
  // "été " carries its blank inside the word, as the next word is encoded too.
  EXPECT_NE(subject.find("=?utf-8?B?w6l0w6kg?="), std::string::npos) << subject;
}

// Encoded words as readers accept them: at most 75 characters, white space on both sides, never
// inside quotes, whole characters in each; and no header line longer than 998 characters.
TEST_F(SmtpTest, HeaderLinesAndEncodedWordsStayWithinTheirLimits) {
  std::string e_acute_800;
  for (int i = 0; i < 400; ++i) e_acute_800.append("\xC3\xA9");
  std::string words_1500;
  while (words_1500.size() < 1500) words_1500.append("report ");
  words_1500.pop_back();
  struct Case {
    const char* charset;
    int property;
    std::string value;
    std::string reads_as;  // what a reader gives back
  } cases[] = {
      {"iso-8859-1", ZK_SMTP_PROP_SUBJECT, "\xE9t\xE9 report", "\xE9t\xE9 report"},
      {"utf-8", ZK_SMTP_PROP_SUBJECT, e_acute_800, e_acute_800},
      {"utf-8", ZK_SMTP_PROP_SUBJECT, "He said \"h\xC3\xA9llo\" to me",
       "He said \"h\xC3\xA9llo\" to me"},
      {"utf-8", ZK_SMTP_PROP_SUBJECT, "caf\xC3\xA9 " + words_1500, "caf\xC3\xA9 " + words_1500},
      {"", ZK_SMTP_PROP_SUBJECT, words_1500, words_1500},
      {"", ZK_SMTP_PROP_SUBJECT, std::string(1500, 'x'), ""},
      {"utf-8", ZK_SMTP_PROP_FROM, "\"J\xC3\xB6s\xC3\xA9 P\xC3\xA9rez\" <b@y.test>",
       "J\xC3\xB6s\xC3\xA9 P\xC3\xA9rez <b@y.test>"},
      {"utf-8", ZK_SMTP_PROP_FROM, "\"Doe, Jo\" <d@y.test>", "\"Doe, Jo\" <d@y.test>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 40));
    client.Config(std::string("Charset=") + c.charset);
    client.SetText(ZK_SMTP_PROP_FROM, "s@x.org");
    client.SetText(ZK_SMTP_PROP_SUBJECT, "s");
    client.SetText(c.property, c.value);
    const std::string block = client.GetText(ZK_SMTP_PROP_HEADER_TEXT);
    for (size_t at = 0, end; (end = block.find("\r\n", at)) != std::string::npos; at = end + 2)
      EXPECT_LE(end - at, 998u) << "a line of " << end - at;
    const std::string value =
        FieldValue(block, c.property == ZK_SMTP_PROP_FROM ? "From" : "Subject");
    if (c.reads_as.empty()) continue;  // a line with no blank: only its length counts
    std::vector<std::string> words;
    EXPECT_EQ(ReadEncodedWords(value, &words), c.reads_as) << value.substr(0, 300);
    const bool eight_bit = std::any_of(c.value.begin(), c.value.end(), [](char ch) {
      return static_cast<unsigned char>(ch) > 126;
    });
    EXPECT_EQ(!words.empty(), eight_bit) << value.substr(0, 300);
    // Every "=?" begins a word that white space surrounds, none inside quotes.
    size_t quotes = 0;
    for (size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '"') ++quotes;
      if (value.compare(i, 2, "=?") != 0) continue;
      EXPECT_EQ(quotes % 2, 0u) << "a word inside quotes: " << value.substr(0, 200);
      EXPECT_TRUE(i == 0 || value[i - 1] == ' ' || value[i - 1] == '\t') << value.substr(0, 200);
      const size_t end = value.find("?=", value.find("?B?", i) + 3);
      ASSERT_NE(end, std::string::npos);
      EXPECT_LE(end + 2 - i, 75u) << value.substr(i, end + 2 - i);
      EXPECT_TRUE(end + 2 == value.size() || value[end + 2] == ' ' || value[end + 2] == '\t')
          << value.substr(i, 120);
      i = end + 1;
    }
    // UTF-8 words hold whole characters.
    if (std::string(c.charset) == "utf-8") {
      for (const std::string& w : words) {
        ASSERT_FALSE(w.empty());
        EXPECT_NE(static_cast<unsigned char>(w.front()) & 0xC0, 0x80)
            << "starts inside a character";
        EXPECT_NE(static_cast<unsigned char>(w.back()), 0xC3) << "ends inside a character";
      }
    }
  }
}

TEST_F(SmtpTest, SendsAMessageAndDisconnectsWhenItConnectedItself) {
  Greet();
  Envelope().Expect(std::string(kHeaders) + "Hello\r\n.\r\n").Send("250 queued\r\n");
  Quit();
  UsePeer();
  SetMessage();
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_SEND), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(client.GetInt(ZK_SMTP_PROP_CONNECTED), 0);
  EXPECT_EQ(client.GetText(ZK_SMTP_PROP_LAST_REPLY), "221 bye");
  EXPECT_EQ(client.Count(ZK_SMTP_EVENT_START_TRANSFER), 1);
  EXPECT_EQ(client.Count(ZK_SMTP_EVENT_END_TRANSFER), 1);
  const std::vector<std::string> sent = {
      "RSET", "MAIL FROM: <sender@example.com>", "RCPT TO:<rcpt@example.org>", "DATA", ".", "QUIT"};
  std::vector<std::string> trail = Trail(0);
  trail.erase(trail.begin());  // EHLO
  EXPECT_EQ(trail, sent);
}

TEST_F(SmtpTest, GreetingFallsBackToHeloAndRefusalsAreProtocolErrors) {
  peer.Send("220 hi\r\n")
      .Expect("EHLO client.test\r\n")
      .Send("500 what\r\n")
      .Expect("HELO client.test\r\n")
      .Send("250-first\r\n250-second\r\n250 last\r\n")
      .Expect("NOOP\r\n")
      .Send("100 wait\r\n554 no\r\n")
      .ExpectClose();
  UsePeer();
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_CONNECT), 0);
  EXPECT_EQ(client.SetText(ZK_SMTP_PROP_COMMAND, "NOOP"), 161);
  EXPECT_EQ(client.LastError(), "SMTP protocol error. 554 no.");
  EXPECT_EQ(client.GetInt(ZK_SMTP_PROP_CONNECTED), 1);  // a refusal leaves it open
  const std::vector<std::string> received = {"220 hi",   "500 what", "250-first", "250-second",
                                             "250 last", "100 wait", "554 no"};
  EXPECT_EQ(Trail(1), received);
  EXPECT_EQ(client.SetInt(ZK_SMTP_PROP_CONNECTED, 0), 0);  // no QUIT
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmtpTest, AuthLoginMasksThePasswordInTheTrail) {
  Greet()
      .Expect("AUTH LOGIN\r\n")
      .Send("334 VXNlcm5hbWU6\r\n")
      .Expect("dXNlcg==\r\n")
      .Send("334 UGFzc3dvcmQ6\r\n")
      .Expect("c2VjcmV0\r\n")
      .Send("235 ok\r\n");
  Quit();
  UsePeer();
  client.SetText(ZK_SMTP_PROP_USER, "user");
  client.SetText(ZK_SMTP_PROP_PASSWORD, "secret");
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_CONNECT), 0) << client.LastError();
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_DISCONNECT), 0);
  EXPECT_EQ(peer.Finish(), "");
  const std::vector<std::string> sent = {"EHLO client.test", "AUTH LOGIN", "dXNlcg==", "********",
                                         "QUIT"};
  EXPECT_EQ(Trail(0), sent);
}

TEST_F(SmtpTest, CramMd5AnswersTheChallengeAndNeedsACompletionReply) {
  // RFC 2195's example.
  Greet()
      .Expect("AUTH CRAM-MD5\r\n")
      .Send("334 PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+\r\n")
      .Expect("dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw\r\n")
      .Send("334 more?\r\n")
      .ExpectClose();
  UsePeer();
  client.SetInt(ZK_SMTP_PROP_AUTH_MECHANISM, 1);
  client.SetText(ZK_SMTP_PROP_USER, "tim");
  client.SetText(ZK_SMTP_PROP_PASSWORD, "tanstaaftanstaaf");
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_CONNECT), 161);
  EXPECT_EQ(client.LastError(), "SMTP protocol error. 334 more?.");
  client.SetInt(ZK_SMTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmtpTest, LineBreaksInEnvelopeArgumentsSendNothing) {
  struct Case {
    int property;
    const char* text;
  };
  // Each is checked as it would stand in the command, after the setters turned line breaks
  // into blanks and the sender was cut out of its angle brackets.
  const Case cases[] = {
      {ZK_SMTP_PROP_RETURN_PATH, "a@x.org\r\nRSET"},
      {ZK_SMTP_PROP_RETURN_PATH, "a@x.org> SIZE=1"},
      {ZK_SMTP_PROP_FROM, "alice@a.test>\r\nRCPT TO:<mallory@evil.test>"},
      {ZK_SMTP_PROP_FROM, "alice@a.test> <mallory@evil.test>"},
      {ZK_SMTP_PROP_FROM, "a@b.c\r\n"},
      {ZK_SMTP_PROP_FROM, "<a@b.c> <mallory@evil.test>"},
      {ZK_SMTP_PROP_FROM, "Ann (mallory@evil.test)"},
      {ZK_SMTP_PROP_FROM, "a@b.c\tSIZE=1"},
      {ZK_SMTP_PROP_FROM, "Alice <a@b.c\x01>"},
      {ZK_SMTP_PROP_TO, "t@x.org\r\nRCPT TO:<m@evil.test>"},
      {ZK_SMTP_PROP_TO, "\"Bob\" <t@x.org>\nDATA"},
      {ZK_SMTP_PROP_CC, "c@x.org\tNOTIFY=NEVER"},
  };
  for (const Case& c : cases) {
    ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg);
    fresh.SetText(ZK_SMTP_PROP_FROM, "s@x.org");
    fresh.SetText(ZK_SMTP_PROP_TO, "t@x.org");
    fresh.SetText(c.property, c.text);
    fresh.SetText(ZK_SMTP_PROP_MAIL_SERVER, "127.0.0.1");
    fresh.SetInt(ZK_SMTP_PROP_MAIL_PORT, 1);
    TempFolder folder;
    std::string name;
    EXPECT_EQ(fresh.CallText(ZK_SMTP_METHOD_QUEUE, folder.text(), &name), 161) << c.text;
    EXPECT_TRUE(folder.Names().empty()) << c.text;
  }
  // A recipient's options that break the line, and an address that adds parameters.
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg);
  fresh.SetText(ZK_SMTP_PROP_FROM, "s@x.org");
  fresh.SetText(ZK_SMTP_PROP_TO, "t@x.org");
  TempFolder folder;
  std::string name;
  const std::pair<int, std::string> fields[] = {
      {ZK_SMTP_PROP_RECIPIENT_OPTIONS, "NOTIFY=NEVER\r\nDATA"},
      {ZK_SMTP_PROP_RECIPIENT_ADDRESS, "t@x.org> NOTIFY=NEVER"},
      {ZK_SMTP_PROP_RECIPIENT_ADDRESS, "t@x.org\nRSET"}};
  for (const auto& [id, text] : fields) {
    fresh.SetText(ZK_SMTP_PROP_TO, "t@x.org");
    SMTP_Set(fresh.object(), id, 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())),
             0);
    EXPECT_EQ(fresh.CallText(ZK_SMTP_METHOD_QUEUE, folder.text(), &name), 161) << text;
  }
  EXPECT_TRUE(folder.Names().empty());
  // Hello, EXPN and VRFY are checked before anything is sent (port 1 would refuse).
  fresh.Config("Hello=a\r\nMAIL FROM:<x>");
  EXPECT_EQ(fresh.Call(ZK_SMTP_METHOD_CONNECT), 161);
  fresh.Config("Hello=a\tb");
  EXPECT_EQ(fresh.Call(ZK_SMTP_METHOD_CONNECT), 161);
  fresh.Config("Hello=client.test");
  for (const char* text : {"list\r\nRSET", "bob@x.org\nDATA", "list\tx"}) {
    EXPECT_EQ(fresh.CallText(ZK_SMTP_METHOD_EXPAND, text), 161) << text;
    EXPECT_EQ(fresh.CallText(ZK_SMTP_METHOD_VERIFY, text), 161) << text;
  }
}

TEST_F(SmtpTest, DisplayNamesKeepTheirBlanksAndTheEnvelopeTakesTheAddress) {
  Greet()
      .Expect("RSET\r\n")
      .Send("250 ok\r\n")
      .Expect("MAIL FROM: <alice@a.test>\r\n")
      .Send("250 ok\r\n")
      .Expect("RCPT TO:<bob@b.test>\r\n")
      .Send("250 ok\r\n")
      .Expect("DATA\r\n")
      .Send("354 go\r\n")
      .Expect(
          "To: \"Bob Jones\" <bob@b.test>\r\nFrom: Alice Smith <alice@a.test>\r\nSubject: Hi\r\n"
          "Date: Mon, 1 Jan 2024 10:00:00 GMT\r\nMessage-Id: <id@example.com>\r\n\r\n"
          "Hello\r\n.\r\n")
      .Send("250 queued\r\n");
  Quit();
  UsePeer();
  SetMessage();
  client.SetText(ZK_SMTP_PROP_FROM, "Alice Smith <alice@a.test>");
  client.SetText(ZK_SMTP_PROP_TO, "Bob Jones\r\n <bob@b.test>");
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_SEND), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmtpTest, TheEnvelopeNeverTakesAnAddressFromADisplayNameOrAComment) {
  struct Case {
    const char* from;
    const char* to;
    const char* sender;
    std::vector<std::string> recipients;
  };
  const Case cases[] = {
      {"a@b.test (x <m@e.test>)", "r@b.test", "a@b.test", {"r@b.test"}},
      {"a@b.test (x (y) <m@e.test>)", "r@b.test", "a@b.test", {"r@b.test"}},
      {"a@b.test (x \\) <m@e.test>)", "r@b.test", "a@b.test", {"r@b.test"}},
      {"\"x \\\" <m@e.test>\" <a@b.test>", "r@b.test", "a@b.test", {"r@b.test"}},
      {"s@b.test", "\"x <m@e.test>\" <a@b.test>", "s@b.test", {"a@b.test"}},
      {"s@b.test", "a@b.test (x <m@e.test>)", "s@b.test", {"a@b.test"}},
      {"s@b.test", "a@b.test (x, <m@e.test>); c@b.test", "s@b.test", {"a@b.test", "c@b.test"}},
  };
  Greet();
  for (const Case& c : cases) {
    peer.Expect("RSET\r\n").Send("250 ok\r\n");
    peer.Expect("MAIL FROM: <" + std::string(c.sender) + ">\r\n").Send("250 ok\r\n");
    for (const std::string& r : c.recipients)
      peer.Expect("RCPT TO:<" + r + ">\r\n").Send("250 ok\r\n");
    peer.Expect("DATA\r\n").Send("354 go\r\n");
    peer.Do([](TestSocket& s) {
      std::string data;
      char buffer[4096];
      while (data.size() < 5 || data.compare(data.size() - 5, 5, "\r\n.\r\n") != 0) {
        const long n = s.Receive(buffer, sizeof buffer);
        if (n <= 0) return;
        data.append(buffer, static_cast<size_t>(n));
      }
    });
    peer.Send("250 queued\r\n");
  }
  Quit();
  UsePeer();
  SetMessage();
  ASSERT_EQ(client.Call(ZK_SMTP_METHOD_CONNECT), 0) << client.LastError();
  for (const Case& c : cases) {
    client.SetText(ZK_SMTP_PROP_FROM, c.from);
    client.SetText(ZK_SMTP_PROP_TO, c.to);
    EXPECT_EQ(client.Call(ZK_SMTP_METHOD_SEND), 0) << c.from << " " << c.to << client.LastError();
  }
  // The Message-Id takes the domain of the mailbox, not of the name.
  client.SetText(ZK_SMTP_PROP_FROM, "\"x@evil.test\" <a@b.test>");
  client.SetText(ZK_SMTP_PROP_MESSAGE_ID, "abc");
  EXPECT_NE(client.GetText(ZK_SMTP_PROP_HEADER_TEXT).find("Message-Id: <abc@b.test>\r\n"),
            std::string::npos);
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_DISCONNECT), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmtpTest, QueueFileHoldsTheStuffedTransaction) {
  TempFolder folder;
  SetMessage();
  client.SetText(ZK_SMTP_PROP_FROM, "\"Me <evil@x.org>\" <sender@example.com>");
  client.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, "line\n.\nRSET\r\n.dot\r\n");
  client.SetText(ZK_SMTP_PROP_OTHER_HEADERS, "X-A: 1\r\n.X-B: 2");
  std::string name;
  ASSERT_EQ(client.CallText(ZK_SMTP_METHOD_QUEUE, folder.text() + "\\", &name), 0)
      << client.LastError();
  // A bare LF starts a line for the stuffing as CR LF does.
  EXPECT_EQ(client.GetText(ZK_SMTP_PROP_MESSAGE_TEXT), "line\n..\nRSET\r\n..dot\r\n");
  ASSERT_EQ(folder.Names().size(), 1u);
  const std::string file = folder.Names()[0];
  EXPECT_EQ(file.substr(file.size() - 9), "l0.queued");
  EXPECT_NE(name.find(file), std::string::npos);
  const std::string content = ReadFile(folder.path / file);
  EXPECT_EQ(content.rfind("MAIL FROM: <sender@example.com>\r\nRCPT TO:<rcpt@example.org>\r\n"
                          "DATA\r\nTo: rcpt@example.org\r\n",
                          0),
            0u)
      << content;
  EXPECT_NE(content.find("X-A: 1\r\n..X-B: 2\r\n\r\nline\n..\nRSET\r\n..dot\r\n\r\n.\r\n"),
            std::string::npos)
      << content;
  // The header text itself reads without the stuffing.
  EXPECT_NE(client.GetText(ZK_SMTP_PROP_HEADER_TEXT).find("X-A: 1\r\n.X-B: 2\r\n"),
            std::string::npos);

  // Without a sender nothing stays on disk.
  client.SetText(ZK_SMTP_PROP_FROM, "");
  EXPECT_EQ(client.CallText(ZK_SMTP_METHOD_QUEUE, folder.text(), &name), 164);
  EXPECT_EQ(folder.Names().size(), 1u);
}

TEST_F(SmtpTest, ProcessQueueSendsQueuedFilesAndMarksFailures) {
  TempFolder folder;
  SetMessage();
  std::string first, second;
  ASSERT_EQ(client.CallText(ZK_SMTP_METHOD_QUEUE, folder.text(), &first), 0);
  const std::string content = ReadFile(folder.path / folder.Names()[0]);
  client.Config("KeepQueue=true");
  Greet().Expect("RSET\r\n").Send("250 ok\r\n");
  peer.Expect("MAIL FROM: <sender@example.com>\r\n").Send("250 ok\r\n");
  peer.Expect("RCPT TO:<rcpt@example.org>\r\n").Send("250 ok\r\n");
  peer.Expect("DATA\r\n").Send("354 go\r\n");
  peer.Expect(content.substr(content.find("DATA\r\n") + 6)).Send("250 done\r\n");
  Quit();
  UsePeer();
  EXPECT_EQ(client.CallText(ZK_SMTP_METHOD_PROCESS_QUEUE, folder.text()), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(folder.Names().size(), 1u);
  EXPECT_EQ(fs::path(folder.Names()[0]).extension(), ".sent");

  // Nothing queued: no connection at all. A folder that does not exist: 302.
  EXPECT_EQ(client.CallText(ZK_SMTP_METHOD_PROCESS_QUEUE, folder.text()), 0);
  EXPECT_EQ(client.CallText(ZK_SMTP_METHOD_PROCESS_QUEUE, folder.text() + "_missing"), 302);
  EXPECT_EQ(client.LastError(), "Can't open queue folder");
}

// A server that cuts the connection at each step of a queued send: the file is never marked
// sent, and the result is an error.
TEST_F(SmtpTest, ConnectionCutAtAnyStepNeverMarksAQueueFileSent) {
  const char* steps[] = {"EHLO", "RSET", "MAIL", "RCPT", "DATA", "data"};
  for (size_t cut = 0; cut < std::size(steps); ++cut) {
    TempFolder folder;
    ComponentHarness c(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg);
    c.Config("Hello=client.test");
    c.SetInt(ZK_SMTP_PROP_TIMEOUT, 20);
    c.SetText(ZK_SMTP_PROP_FROM, "s@x.org");
    c.SetText(ZK_SMTP_PROP_TO, "t@x.org");
    c.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, std::string(50000, 'x'));
    std::string name;
    ASSERT_EQ(c.CallText(ZK_SMTP_METHOD_QUEUE, folder.text(), &name), 0);
    ScriptedPeer server;
    server.Send("220 hi\r\n");
    const char* replies[] = {"250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n"};
    const char* lines[] = {"EHLO client.test\r\n", "RSET\r\n", "MAIL FROM: <s@x.org>\r\n",
                           "RCPT TO:<t@x.org>\r\n", "DATA\r\n"};
    for (size_t i = 0; i < cut; ++i) server.Expect(lines[i]).Send(replies[i]);
    if (cut == 5)
      server.Skip(1000);
    else
      server.Expect(lines[cut]);
    server.Abort();
    server.Start();
    c.SetText(ZK_SMTP_PROP_MAIL_SERVER, "127.0.0.1");
    c.SetInt(ZK_SMTP_PROP_MAIL_PORT, server.port());
    EXPECT_NE(c.CallText(ZK_SMTP_METHOD_PROCESS_QUEUE, folder.text()), 0) << steps[cut];
    EXPECT_EQ(server.Finish(), "");
    for (const std::string& n : folder.Names()) {
      EXPECT_EQ(n.find(".sent"), std::string::npos) << steps[cut];
      EXPECT_EQ(n.find(".sending"), std::string::npos) << steps[cut];
    }
    EXPECT_EQ(folder.Names().size(), 1u) << steps[cut];
  }
}

TEST_F(SmtpTest, IncompleteQueueFilesFailAtOnce) {
  const char* contents[] = {
      "MAIL FROM: <s@x.org>\r\nRCPT TO:<t@x.org>\r\n",               // no DATA
      "MAIL FROM: <s@x.org>\r\nDATA\r\nSubject: x\r\n\r\nbody\r\n",  // no end of data
  };
  for (const char* content : contents) {
    TempFolder folder;
    std::ofstream(folder.path / "1l_2l0.queued", std::ios::binary) << content;
    ScriptedPeer server;
    server.Send("220 hi\r\n").Expect("EHLO client.test\r\n").Send("250 ok\r\n");
    server.Expect("RSET\r\n").Send("250 ok\r\n");
    server.Expect("MAIL FROM: <s@x.org>\r\n").Send("250 ok\r\n");
    if (std::string(content).find("RCPT") != std::string::npos) {
      server.Expect("RCPT TO:<t@x.org>\r\n").Send("250 ok\r\n");
      server.Expect("QUIT\r\n").Send("221 bye\r\n").ExpectClose();
    } else {
      server.Expect("DATA\r\n").Send("354 go\r\n").ExpectClose();
    }
    server.Start();
    ComponentHarness c(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg);
    c.Config("Hello=client.test");
    c.SetInt(ZK_SMTP_PROP_TIMEOUT, 0);  // without the fix this would wait for ever
    c.SetText(ZK_SMTP_PROP_MAIL_SERVER, "127.0.0.1");
    c.SetInt(ZK_SMTP_PROP_MAIL_PORT, server.port());
    EXPECT_EQ(c.CallText(ZK_SMTP_METHOD_PROCESS_QUEUE, folder.text()), 6);
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"1l_2l0.failed"});
  }
}

TEST_F(SmtpTest, RefusedBccRaisesErrorAndTheMessageStillGoes) {
  Greet().Expect("RSET\r\n").Send("250 ok\r\n");
  peer.Expect("MAIL FROM: <sender@example.com>\r\n").Send("250 ok\r\n");
  peer.Expect("RCPT TO:<rcpt@example.org>\r\n").Send("250 ok\r\n");
  peer.Expect("RCPT TO:<hidden@example.org>\r\n").Send("550 no such user\r\n");
  peer.Expect("DATA\r\n").Send("354 go\r\n");
  peer.Expect(std::string(kHeaders) + "Hello\r\n.\r\n").Send("250 ok\r\n");
  Quit();
  UsePeer();
  SetMessage();
  client.SetText(ZK_SMTP_PROP_BCC, "hidden@example.org");
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_SEND), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(client.Count(ZK_SMTP_EVENT_ERROR), 1);
  EXPECT_EQ(client.Last(ZK_SMTP_EVENT_ERROR)->Int(0), 161);
}

TEST_F(SmtpTest, TransferEventsReportProgressOfTheText) {
  Greet();
  Envelope().Skip(std::string(kHeaders).size() + 20000 + 5).Send("250 ok\r\n");
  Quit();
  UsePeer();
  SetMessage();
  client.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, std::string(20000, 'a'));
  // The byte count comes by address, valid during the event.
  std::vector<std::pair<int64_t, int>> progress;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_SMTP_EVENT_TRANSFER)
      progress.emplace_back(*reinterpret_cast<const int64_t*>(static_cast<intptr_t>(e.numbers[1])),
                            e.Int(2));
  });
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_SEND), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  const std::vector<std::pair<int64_t, int>> expected = {{8192, 40}, {16384, 81}, {20000, 100}};
  EXPECT_EQ(progress, expected);
}

TEST_F(SmtpTest, HandlersInterruptAndAreRefusedDuringASend) {
  Greet().Expect("RSET\r\n").ExpectClose();
  UsePeer();
  SetMessage();
  int nested = -1, nested_queue = -1;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_SMTP_EVENT_PROTOCOL_TRAIL && e.Int(0) == 0 && e.Text(1) == "RSET") {
      nested = client.Call(ZK_SMTP_METHOD_SEND);
      nested_queue = client.CallText(ZK_SMTP_METHOD_PROCESS_QUEUE, "no such folder");
      client.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, "changed");
      client.Call(ZK_SMTP_METHOD_INTERRUPT);
    }
  });
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_SEND), 301);
  EXPECT_EQ(client.LastError(), "Interrupted.");
  EXPECT_EQ(nested, 166);
  EXPECT_EQ(nested_queue, 166);
  client.SetInt(ZK_SMTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmtpTest, DestroyFromAnEventEndsTheSend) {
  Greet().ExpectClose();
  UsePeer();
  SetMessage();
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_SMTP_EVENT_PROTOCOL_TRAIL && e.Text(1) == "RSET") client.Destroy();
  });
  client.Call(ZK_SMTP_METHOD_SEND);
  EXPECT_FALSE(client.alive());
  EXPECT_EQ(client.events_after_destroy(), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmtpTest, ExpandAndVerify) {
  Greet()
      .Expect("EXPN list, a@x.org\r\n")
      .Send("250-One <one@x.org>\r\n250 Two <two@x.org>\r\n")
      .Expect("VRFY bob@x.org\r\n")
      .Send("250 Bob <bob@x.org>\r\n");
  Quit();
  UsePeer();
  // A bare name goes as it is, without losing the addresses beside it.
  EXPECT_EQ(client.CallText(ZK_SMTP_METHOD_EXPAND, "list, a@x.org"), 0) << client.LastError();
  std::vector<std::string> expanded;
  for (const Event& e : client.events())
    if (e.id == ZK_SMTP_EVENT_EXPAND) expanded.push_back(e.Text(0));
  EXPECT_EQ(expanded, (std::vector<std::string>{"One <one@x.org>", "Two <two@x.org>"}));
  EXPECT_EQ(client.CallText(ZK_SMTP_METHOD_VERIFY, "bob@x.org"), 0);
  EXPECT_EQ(client.GetInt(ZK_SMTP_PROP_RECIPIENT_COUNT), 2);
  EXPECT_EQ(client.Call(ZK_SMTP_METHOD_DISCONNECT), 0);
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test
