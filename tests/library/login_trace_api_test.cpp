// A password never shows in a protocol trace: not when the application sends the login
// command itself as a raw command (the line goes to the server unchanged, and the trace
// shows it with the secret masked, as it shows the engines' own logins), and not as the
// answer to a login challenge, from which the password can be guessed offline.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "zentrik/ftp.h"
#include "zentrik/imap.h"
#include "zentrik/nntp.h"
#include "zentrik/pop.h"
#include "zentrik/smtp.h"
#include "zentrik/snpp.h"

namespace zentrik::test {
namespace {

// Each raw login in Components carries the secret either as this text or in the base64 form below.
// Both are searched for, since the base64 form does not contain the plain text.
constexpr char kSecret[] = "s3cret";
// "\0joe\0s3cret" in base64, the initial response of a PLAIN login.
constexpr char kPlainSecret[] = "AGrdWTSbD3OmQCW=";

// A scripted server as plain data. Serve appends the final CRLF to the greeting and to each reply,
// so these strings carry none at their end; a reply of several lines holds only the inner CRLFs,
// as Tagged builds for LOGOUT.
struct Server {
  std::string greeting;
  // The reply to a command line (with the tag of a tagged protocol).
  std::function<std::string(const std::string& line)> reply;
  std::string quit;  // the verb that ends the session
};

// Returns the word with index n, counted from 0, or an empty string when the line has fewer words.
// Only a single space separates words: two spaces in a row give an empty word, and a tab stays
// inside one. For "a1 LOGOUT" and n = 1, the space at 2 moves start to 3 and the rest of the line
// is returned.
std::string Word(const std::string& line, int n) {
  size_t start = 0;
  for (int i = 0; i < n && start != std::string::npos; ++i) {
    start = line.find(' ', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return {};
  // For the last word find gives npos, and the huge count that results is cut by substr to the end
  // of the line.
  return line.substr(start, line.find(' ', start) - start);
}

// Answers every line until the quit verb, and keeps the lines it read.
void Serve(const Server& server, TestSocket& s, std::vector<std::string>& lines) {
  s.SendAll(server.greeting + "\r\n");
  // Bytes received but not yet split into lines. One Receive may bring half a line or several
  // lines, so a line is taken only once its CRLF is here, and what follows it stays for the next
  // turn.
  std::string pending;
  char buffer[1024];
  for (;;) {
    const size_t end = pending.find("\r\n");
    if (end == std::string::npos) {
      const long n = s.Receive(buffer, sizeof buffer);
      // The connection ended or failed. This ends a session in which no quit verb arrives, and an
      // unfinished line in pending is dropped.
      if (n <= 0) return;
      pending.append(buffer, static_cast<size_t>(n));
      continue;
    }
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 2);
    // Recorded before the reply goes out, so a client that has its reply can rely on the line
    // being in the list.
    lines.push_back(line);
    s.SendAll(server.reply(line) + "\r\n");
    // The verb is the first word of a plain protocol and the second of a tagged one, after the
    // tag. The test comes after the reply, so the client still gets its answer to the quit
    // command. The comparison is case-sensitive.
    if (Word(line, 0) == server.quit || Word(line, 1) == server.quit) return;
  }
}

// One row of the raw command test: the ids that drive a component through ComponentHarness, and
// the server it talks to. Components fills the rows by position, so the order of the fields
// matters.
struct Component {
  const char* name;
  EntryPoints entry;
  int trace_event;
  Server server;
  // Sets the properties and connects; 0 means success.
  std::function<int(ComponentHarness&, int port)> connect;
  // Id of the text property that sends a line when it is set; the tests write raw commands through
  // it.
  int command;
  int disconnect;
  // The raw commands the application sends, and what the trace shows of each.
  std::vector<std::pair<const char*, const char*>> cases;
};

// Builds the reply of a tagged protocol by repeating the tag of the line. With rest "OK done", "a1
// NOOP" gives "a1 OK done", while "a1 LOGOUT" gives the untagged "* BYE" line and then "a1 OK
// bye".
std::string Tagged(const std::string& line, const std::string& rest) {
  return Word(line, 1) == "LOGOUT" ? "* BYE\r\n" + Word(line, 0) + " OK bye"
                                   : Word(line, 0) + " " + rest;
}

// Points the component at the server and connects; with a user id, it logs in as well.
std::function<int(ComponentHarness&, int)> Connector(int server, int port, int timeout, int user,
                                                     int password, int method) {
  // Captures by copy, because the returned function outlives the parameters of Connector.
  return [=](ComponentHarness& c, int p) {
    c.SetText(server, "127.0.0.1");
    c.SetInt(port, p);
    c.SetInt(timeout, 10);
    // Property ids of 0 mean that no login is wanted. The password set here is "p" and not
    // kSecret, so a secret found in the trace of the first test comes from the raw command and not
    // from the login on connect.
    if (user != 0) {
      c.SetText(user, "joe");
      c.SetText(password, "p");
    }
    return c.Call(method);
  };
}

// Builds the table for the raw command test. The servers check nothing: each gives a positive
// reply to whatever it reads, so the raw login is accepted with any secret.
std::vector<Component> Components() {
  const Server pop{"+OK ready", [](const std::string&) { return std::string("+OK"); }, "QUIT"};
  const Server nntp{"200 ready", [](const std::string&) { return std::string("281 ok"); }, "QUIT"};
  const Server imap{"* OK ready", [](const std::string& l) { return Tagged(l, "OK done"); },
                    "LOGOUT"};
  const Server snpp{"220 ready", [](const std::string&) { return std::string("250 ok"); }, "QUIT"};
  const Server smtp{"220 ready", [](const std::string&) { return std::string("250 ok"); }, "QUIT"};
  // USER has to be answered with 331, which asks for the password; every other line, including the
  // raw PASS and ACCT, gets 230.
  const Server ftp{"220 ready",
                   [](const std::string& l) {
                     return std::string(Word(l, 0) == "USER" ? "331 more" : "230 in");
                   },
                   "QUIT"};
  const auto pop_connect =
      Connector(ZK_POP_PROP_MAIL_SERVER, ZK_POP_PROP_MAIL_PORT, ZK_POP_PROP_TIMEOUT,
                ZK_POP_PROP_USER, ZK_POP_PROP_PASSWORD, ZK_POP_METHOD_CONNECT);
  // No user and password ids here or for SNPP and SMTP, so the raw command is the only login of
  // those sessions.
  const auto nntp_connect = Connector(ZK_NNTP_PROP_NEWS_SERVER, ZK_NNTP_PROP_NEWS_PORT,
                                      ZK_NNTP_PROP_TIMEOUT, 0, 0, ZK_NNTP_METHOD_CONNECT);
  const auto imap_connect =
      Connector(ZK_IMAP_PROP_MAIL_SERVER, ZK_IMAP_PROP_MAIL_PORT, ZK_IMAP_PROP_TIMEOUT,
                ZK_IMAP_PROP_USER, ZK_IMAP_PROP_PASSWORD, ZK_IMAP_METHOD_CONNECT);
  const auto snpp_connect = Connector(ZK_SNPP_PROP_REMOTE_HOST, ZK_SNPP_PROP_REMOTE_PORT,
                                      ZK_SNPP_PROP_TIMEOUT, 0, 0, ZK_SNPP_METHOD_CONNECT);
  const auto smtp_connect = Connector(ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT,
                                      ZK_SMTP_PROP_TIMEOUT, 0, 0, ZK_SMTP_METHOD_CONNECT);
  const auto ftp_connect =
      Connector(ZK_FTP_PROP_REMOTE_HOST, ZK_FTP_PROP_REMOTE_PORT, ZK_FTP_PROP_TIMEOUT,
                ZK_FTP_PROP_USER, ZK_FTP_PROP_PASSWORD, ZK_FTP_METHOD_LOGON);
  // In each pair the first text is what the application sends and the second is how the trace
  // entry must end. Lower-case verbs and the tab in "authinfo\tpass" check that masking depends
  // neither on case nor on the kind of white space. FTP differs from the others: its trace shows
  // the verb alone, in upper case and without asterisks.
  return {
      {"POP",
       ZK_TEST_ENTRY_POINTS(POP),
       ZK_POP_EVENT_PROTOCOL_TRACE,
       pop,
       pop_connect,
       ZK_POP_PROP_COMMAND,
       ZK_POP_METHOD_DISCONNECT,
       {{"PASS s3cret", "PASS ********"}, {"auth PLAIN AGrdWTSbD3OmQCW=", "auth PLAIN ********"}}},
      {"NNTP",
       ZK_TEST_ENTRY_POINTS(NNTP),
       ZK_NNTP_EVENT_PROTOCOL_TRACE,
       nntp,
       nntp_connect,
       ZK_NNTP_PROP_COMMAND,
       ZK_NNTP_METHOD_DISCONNECT,
       {{"AUTHINFO PASS s3cret", "AUTHINFO PASS ********"},
        {"authinfo\tpass s3cret", "authinfo\tpass ********"},
        {"AUTHINFO SASL PLAIN AGrdWTSbD3OmQCW=", "AUTHINFO SASL PLAIN ********"}}},
      {"IMAP",
       ZK_TEST_ENTRY_POINTS(IMAP),
       ZK_IMAP_EVENT_PROTOCOL_TRACE,
       imap,
       imap_connect,
       ZK_IMAP_PROP_COMMAND,
       ZK_IMAP_METHOD_DISCONNECT,
       {{"LOGIN joe s3cret", "LOGIN joe ********"},
        {"AUTHENTICATE PLAIN AGrdWTSbD3OmQCW=", "AUTHENTICATE PLAIN ********"}}},
      {"SNPP",
       ZK_TEST_ENTRY_POINTS(SNPP),
       ZK_SNPP_EVENT_PROTOCOL_TRACE,
       snpp,
       snpp_connect,
       ZK_SNPP_PROP_COMMAND,
       ZK_SNPP_METHOD_DISCONNECT,
       {{"LOGI joe s3cret", "LOGI joe ********"}}},
      {"SMTP",
       ZK_TEST_ENTRY_POINTS(SMTP),
       ZK_SMTP_EVENT_PROTOCOL_TRAIL,
       smtp,
       smtp_connect,
       ZK_SMTP_PROP_COMMAND,
       ZK_SMTP_METHOD_DISCONNECT,
       {{"AUTH PLAIN AGrdWTSbD3OmQCW=", "AUTH PLAIN ********"}}},
      {"FTP",
       ZK_TEST_ENTRY_POINTS(FTP),
       ZK_FTP_EVENT_PROTOCOL_TRACE,
       ftp,
       ftp_connect,
       ZK_FTP_PROP_COMMAND,
       ZK_FTP_METHOD_LOGOFF,
       {{"pass s3cret", "PASS"}, {"acct s3cret", "ACCT"}}},
  };
}

// The texts a component traced as sent.
std::vector<std::string> SentTraces(ComponentHarness& c, int event) {
  // An event counts when its id modulo ZK_WIDE is the trace event and its parameter 0, the
  // direction, is 0 for sent. Parameter 1 is the traced text.
  std::vector<std::string> sent;
  for (const Event& e : c.events())
    if (e.id % ZK_WIDE == event && e.Int(0) == 0) sent.push_back(e.Text(1));
  return sent;
}

// What a session traced as sent, what the server read, and the scripted peer's verdict.
struct Session {
  std::vector<std::string> sent, lines;
  std::string peer_result;
};

// Runs a session on a fresh component against the server.
Session TracedSession(const Server& server, const EntryPoints& entry, int event,
                      const std::function<void(ComponentHarness&, int)>& run) {
  // Declared before the peer, whose script writes to out.lines through a reference, so that it is
  // destroyed after the peer.
  Session out;
  ScriptedPeer peer;
  peer.Do([&](TestSocket& s) { Serve(server, s, out.lines); });
  peer.Start();
  {
    // The filter names parameter 1 of the trace event, the same one that SentTraces reads as text.
    ComponentHarness c(entry,
                       [event](int id, int index) { return id % ZK_WIDE == event && index == 1; });
    run(c, peer.port());
    // Taken after run, so it covers everything traced up to there, and before the closing brace
    // destroys the harness with its events.
    out.sent = SentTraces(c, event);
  }
  // Called once the harness is gone. A run that never disconnects leaves Serve without a quit
  // verb, so the session has to end with the component itself. The lines are read only after
  // Finish returns.
  out.peer_result = peer.Finish();
  return out;
}

// Runs each pair on a fresh server and component and looks at both sides: the trace must hold the
// masked line and no secret, and the server must have read the line as written.
TEST(LoginTrace, ALoginSentAsARawCommandShowsNoSecret) {
  for (const Component& row : Components()) {
    for (const auto& [raw, traced] : row.cases) {
      // Outlives the peer even when the ASSERT below leaves the test early, because locals are
      // destroyed in reverse order.
      std::vector<std::string> lines;
      ScriptedPeer peer;
      peer.Do([&](TestSocket& s) { Serve(row.server, s, lines); });
      peer.Start();
      {
        const int event = row.trace_event;
        ComponentHarness c(
            row.entry, [event](int id, int index) { return id % ZK_WIDE == event && index == 1; });
        ASSERT_EQ(row.connect(c, peer.port()), 0) << row.name << ": " << c.LastError();
        EXPECT_EQ(c.SetText(row.command, raw), 0) << row.name << ": " << c.LastError();
        c.Call(row.disconnect);
        const std::vector<std::string> sent = SentTraces(c, event);
        // A tagged protocol's trace starts with the tag.
        const std::string shown = traced;
        // Without this check an empty trace would pass the loop below. The match is on the end of
        // the entry: for IMAP, a tag followed by "LOGIN joe ********" matches the expected "LOGIN
        // joe ********".
        EXPECT_NE(std::find_if(sent.begin(), sent.end(),
                               [&](const std::string& t) { return t.ends_with(shown); }),
                  sent.end())
            << row.name << " " << raw;
        for (const std::string& t : sent) {
          EXPECT_EQ(t.find(kSecret), std::string::npos) << row.name << ": " << t;
          EXPECT_EQ(t.find(kPlainSecret), std::string::npos) << row.name << ": " << t;
        }
      }
      EXPECT_EQ(peer.Finish(), "") << row.name;
      // The server still reads the line as the application wrote it.
      const std::string written = raw;
      // Also matched at the end, since the server reads an IMAP line with its tag in front.
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.ends_with(written); }),
                lines.end())
          << row.name << " " << raw;
    }
  }
}

// Here the component logs in by itself. The answer to a challenge is not known beforehand, so the
// test takes it from the lines the server read and then searches the sent traces for it.
TEST(LoginTrace, AChallengeAnswerShowsNoSecret) {
  // "<1.2@host>" in base64, the challenge of a CRAM-MD5 login.
  const std::string challenge = "PDEuMkBob3N0Pg==";
  // A DIGEST-MD5 challenge.
  const std::string digest =
      "cmVhbG09Imhvc3QiLG5vbmNlPSJPQTZNRzl0RVFHbTJoaCIscW9wPSJhdXRoIixjaGFyc2V0PXV0Zi04LGFsZ29y"
      "aXRobT1tZDUtc2Vzcw==";
  // Picks the line that follows the first AUTH command. The second word is tried too, for a tagged
  // line such as "a1 AUTHENTICATE DIGEST-MD5". The bound i + 1 < size keeps lines[i + 1] valid and
  // also holds for an empty list.
  const auto answer_after_auth = [](const std::vector<std::string>& lines) {
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (Word(lines[i], 0).starts_with("AUTH") || Word(lines[i], 1).starts_with("AUTH"))
        return lines[i + 1];
    return std::string("(no answer)");
  };
  // In "APOP joe <digest>" the digest is the word with index 2.
  const auto apop_digest = [](const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
      if (l.starts_with("APOP ")) return Word(l, 2);
    return std::string("(no APOP)");
  };
  struct Case {
    const char* name;
    EntryPoints entry;
    int trace_event;
    Server server;
    // The property that selects the login mechanism, and the value written to it before
    // connecting.
    int mechanism_id, mechanism;
    std::function<int(ComponentHarness&, int)> connect;
    std::function<std::string(const std::vector<std::string>&)> secret;
    // The server below cannot prove that it knows the password: a DIGEST-MD5 login fails
    // after the answer went out.
    bool logs_in = true;
  };
  // Serves two cases. APOP computes its digest from the timestamp in the greeting, and CRAM-MD5
  // uses the challenge sent after AUTH; any other line, the answer included, gets +OK. The reply
  // functions here hold references to challenge and digest, which must therefore live as long as
  // the cases.
  const Server pop{"+OK ready <1.2@host>",
                   [&](const std::string& l) {
                     return l.starts_with("AUTH") ? "+ " + challenge : std::string("+OK");
                   },
                   "QUIT"};
  const Server pop_digest{"+OK ready",
                          [&](const std::string& l) {
                            return l.starts_with("AUTH") ? "+ " + digest : std::string("+OK");
                          },
                          "QUIT"};
  const Server imap_digest{"* OK ready",
                           [&](const std::string& l) {
                             return Word(l, 1) == "AUTHENTICATE" ? "+ " + digest
                                                                 : Tagged(l, "OK done");
                           },
                           "LOGOUT"};
  const auto imap_connect =
      Connector(ZK_IMAP_PROP_MAIL_SERVER, ZK_IMAP_PROP_MAIL_PORT, ZK_IMAP_PROP_TIMEOUT,
                ZK_IMAP_PROP_USER, ZK_IMAP_PROP_PASSWORD, ZK_IMAP_METHOD_CONNECT);
  const Server smtp{"220 ready",
                    [&](const std::string& l) {
                      return l.starts_with("AUTH") ? "334 " + challenge : std::string("250 ok");
                    },
                    "QUIT"};
  const auto pop_connect =
      Connector(ZK_POP_PROP_MAIL_SERVER, ZK_POP_PROP_MAIL_PORT, ZK_POP_PROP_TIMEOUT,
                ZK_POP_PROP_USER, ZK_POP_PROP_PASSWORD, ZK_POP_METHOD_CONNECT);
  // Unlike in the raw command test, user and password ids are given, so that connecting performs
  // the login.
  const auto smtp_connect =
      Connector(ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT, ZK_SMTP_PROP_TIMEOUT,
                ZK_SMTP_PROP_USER, ZK_SMTP_PROP_PASSWORD, ZK_SMTP_METHOD_CONNECT);
  const std::vector<Case> cases = {
      {"POP CRAM-MD5", ZK_TEST_ENTRY_POINTS(POP), ZK_POP_EVENT_PROTOCOL_TRACE, pop,
       ZK_POP_PROP_AUTH_MECHANISM, 1, pop_connect, answer_after_auth},
      {"POP APOP", ZK_TEST_ENTRY_POINTS(POP), ZK_POP_EVENT_PROTOCOL_TRACE, pop,
       ZK_POP_PROP_AUTH_MECHANISM, 3, pop_connect, apop_digest},
      {"POP DIGEST-MD5", ZK_TEST_ENTRY_POINTS(POP), ZK_POP_EVENT_PROTOCOL_TRACE, pop_digest,
       ZK_POP_PROP_AUTH_MECHANISM, 5, pop_connect, answer_after_auth, false},
      {"IMAP DIGEST-MD5", ZK_TEST_ENTRY_POINTS(IMAP), ZK_IMAP_EVENT_PROTOCOL_TRACE, imap_digest,
       ZK_IMAP_PROP_AUTH_MECHANISM, 5, imap_connect, answer_after_auth, false},
      {"SMTP CRAM-MD5", ZK_TEST_ENTRY_POINTS(SMTP), ZK_SMTP_EVENT_PROTOCOL_TRAIL, smtp,
       ZK_SMTP_PROP_AUTH_MECHANISM, 1, smtp_connect, answer_after_auth},
  };
  for (const Case& k : cases) {
    const Session session =
        TracedSession(k.server, k.entry, k.trace_event, [&](ComponentHarness& c, int port) {
          // Must come before the connect call, which is where the login takes place.
          c.SetInt(k.mechanism_id, k.mechanism);
          const int code = k.connect(c, port);
          if (k.logs_in) {
            EXPECT_EQ(code, 0) << k.name << ": " << c.LastError();
          }
        });
    const std::string secret = k.secret(session.lines);
    ASSERT_GT(secret.size(), 8u) << k.name;
    for (const std::string& t : session.sent)
      EXPECT_EQ(t.find(secret), std::string::npos) << k.name;
  }
}

// An AUTH LOGIN exchange that the application runs through raw commands: the user name and
// the password go as base64 lines of their own, each the answer to the server's challenge.
TEST(LoginTrace, AChallengeAnswerSentAsARawCommandShowsNoSecret) {
  // Neither value contains the plain text, so the traces are searched for these encoded forms.
  const std::string user = "am9l", password = "czNjcmV0";  // "joe" and "s3cret" in base64
  // A server that asks for the user name and then the password with challenge replies.
  const auto asking = [&](std::string greeting, std::string begin, std::string challenge,
                          std::string ok, std::string quit) {
    // The inner function copies what it uses, because the parameters of asking are gone when the
    // server runs. It compares whole lines, so begin must be spelled exactly as the case sends it,
    // "auth login" in lower case for SMTP. The same challenge follows the opening command and the
    // user name; every other line, the password, NOOP and QUIT among them, gets ok.
    return Server{greeting,
                  [=](const std::string& l) {
                    if (l == begin || l == user) return challenge;
                    return ok;
                  },
                  quit};
  };
  struct Case {
    const char* name;
    EntryPoints entry;
    int trace_event;
    Server server;
    std::function<int(ComponentHarness&, int)> connect;
    int command, disconnect;
    std::string begin;
  };
  const std::vector<Case> cases = {
      {"POP", ZK_TEST_ENTRY_POINTS(POP), ZK_POP_EVENT_PROTOCOL_TRACE,
       asking("+OK ready", "AUTH LOGIN", "+ VXNlcm5hbWU6", "+OK", "QUIT"),
       Connector(ZK_POP_PROP_MAIL_SERVER, ZK_POP_PROP_MAIL_PORT, ZK_POP_PROP_TIMEOUT,
                 ZK_POP_PROP_USER, ZK_POP_PROP_PASSWORD, ZK_POP_METHOD_CONNECT),
       ZK_POP_PROP_COMMAND, ZK_POP_METHOD_DISCONNECT, "AUTH LOGIN"},
      {"SMTP", ZK_TEST_ENTRY_POINTS(SMTP), ZK_SMTP_EVENT_PROTOCOL_TRAIL,
       asking("220 ready", "auth login", "334 VXNlcm5hbWU6", "235 ok", "QUIT"),
       Connector(ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT, ZK_SMTP_PROP_TIMEOUT, 0, 0,
                 ZK_SMTP_METHOD_CONNECT),
       ZK_SMTP_PROP_COMMAND, ZK_SMTP_METHOD_DISCONNECT, "auth login"},
      {"NNTP", ZK_TEST_ENTRY_POINTS(NNTP), ZK_NNTP_EVENT_PROTOCOL_TRACE,
       asking("200 ready", "AUTHINFO SASL LOGIN", "383 VXNlcm5hbWU6", "281 ok", "QUIT"),
       Connector(ZK_NNTP_PROP_NEWS_SERVER, ZK_NNTP_PROP_NEWS_PORT, ZK_NNTP_PROP_TIMEOUT, 0, 0,
                 ZK_NNTP_METHOD_CONNECT),
       ZK_NNTP_PROP_COMMAND, ZK_NNTP_METHOD_DISCONNECT, "AUTHINFO SASL LOGIN"},
  };
  for (const Case& k : cases) {
    const Session session =
        TracedSession(k.server, k.entry, k.trace_event, [&](ComponentHarness& c, int port) {
          // A failed ASSERT leaves only this function; TracedSession still finishes and the checks
          // after it still run.
          ASSERT_EQ(k.connect(c, port), 0) << k.name << ": " << c.LastError();
          // The order is the dialogue itself: the opening command and the user name are each
          // answered with a challenge, the password with ok. Setting the property must return 0
          // for a challenge reply too.
          for (const std::string& raw : {k.begin, user, password})
            EXPECT_EQ(c.SetText(k.command, raw), 0)
                << k.name << " " << raw << ": " << c.LastError();
          // A command after the login is traced whole again.
          EXPECT_EQ(c.SetText(k.command, "NOOP"), 0) << k.name << ": " << c.LastError();
          c.Call(k.disconnect);
        });
    EXPECT_EQ(session.peer_result, "") << k.name;
    const std::vector<std::string>& lines = session.lines;
    // Compares the whole line: the server must get the password unmasked and with nothing added.
    EXPECT_NE(std::find(lines.begin(), lines.end(), password), lines.end()) << k.name;
    const std::vector<std::string>& sent = session.sent;
    // An exact match, so masking must have stopped once the login was over.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "NOOP"), sent.end()) << k.name;
    // The user name is checked as well, because it also travels as a bare answer to a challenge.
    for (const std::string& t : sent) {
      EXPECT_EQ(t.find(password), std::string::npos) << k.name << ": " << t;
      EXPECT_EQ(t.find(user), std::string::npos) << k.name << ": " << t;
    }
  }
}

}  // namespace
}  // namespace zentrik::test
