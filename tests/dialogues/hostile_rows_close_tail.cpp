// Servers that send a large last answer, many socket reads long, and close the connection at
// once. Everything sent before the close is read: the call gives the server's answer whole (or
// the protocol's failure where the answer says so), never "Interrupted." and never a lost tail.
#include <cstdint>

#include "hostile.h"
#include "zentrik/ftp.h"
#include "zentrik/http.h"
#include "zentrik/imap.h"
#include "zentrik/nntp.h"
#include "zentrik/pop.h"
#include "zentrik/smtp.h"
#include "zentrik/whois.h"

namespace zentrik::test::dialogue {
namespace {

// Far more than one read of the receive buffer takes, and than the socket buffers hold.
constexpr int kTailLines = 1000;

// kTailLines numbered lines of about 70 bytes, each starting with `prefix`.
std::string TailLines(const std::string& prefix) {
  std::string out;
  for (int i = 0; i < kTailLines; ++i)
    out += prefix + "line " + std::to_string(i) + std::string(56, 'x') + "\r\n";
  return out;
}

// A row whose calls must all give 0 and whose server closes right after its last answer.
Hostile Whole(std::string name, const EntryPoints& entry) {
  return Hostile{Row(std::move(name), entry, NumbersOnly, 0), 0, ""};
}

// A call that fails, and must have read the server's reply up to `last`.
Call FailsWithReply(int method, int reply_prop, std::string last) {
  return [=](ComponentHarness& h, const Context&) {
    const int r = h.Call(method);
    return r != 0 && h.GetText(reply_prop) != last ? kWrongResult : r;
  };
}

// The server says it is closing: the call fails with its reply, and asks nothing more.
Hostile SmtpEhloThen421() {
  Hostile h{Row("smtp_close_after_421", ZK_TEST_ENTRY_POINTS(SMTP), NumbersOnly, 0),
            kSmtpProtocolError, "SMTP protocol error. 421 closing."};
  h.dialogue.script = [](const Context&) {
    return std::vector<Step>{Send("220 ok\r\n"), Expect("EHLO h\r\n"),
                             Send(TailLines("421-") + "421 closing\r\n"), Close()};
  };
  h.dialogue.setup = [](ComponentHarness& x, const Context& c) {
    x.SetText(ZK_SMTP_PROP_MAIL_SERVER, "127.0.0.1");
    x.SetInt(ZK_SMTP_PROP_MAIL_PORT, c.port);
    x.SetInt(ZK_SMTP_PROP_TIMEOUT, kTimeoutSeconds);
    x.CallText(ZK_SMTP_METHOD_CONFIG, "Hello=h");
  };
  h.dialogue.calls = {
      FailsWithReply(ZK_SMTP_METHOD_CONNECT, ZK_SMTP_PROP_LAST_REPLY, "421 closing")};
  return h;
}

Hostile FtpQuitMultiLine() {
  Hostile h = Whole("ftp_close_after_221", ZK_TEST_ENTRY_POINTS(FTP));
  h.dialogue.script = [](const Context&) {
    return std::vector<Step>{Send("220 ready\r\n"),
                             Expect("USER anna\r\n"),
                             Send("331 pw\r\n"),
                             Expect("PASS s3cret\r\n"),
                             Send("230 in\r\n"),
                             Expect("QUIT\r\n"),
                             Send(TailLines("221-") + "221 bye\r\n"),
                             Close()};
  };
  h.dialogue.setup = [](ComponentHarness& x, const Context& c) {
    x.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    x.SetInt(ZK_FTP_PROP_REMOTE_PORT, c.port);
    x.SetInt(ZK_FTP_PROP_TIMEOUT, kTimeoutSeconds);
    x.SetText(ZK_FTP_PROP_USER, "anna");
    x.SetText(ZK_FTP_PROP_PASSWORD, "s3cret");
  };
  h.dialogue.calls = {
      [](ComponentHarness& x, const Context&) { return x.Call(ZK_FTP_METHOD_LOGON); },
      [](ComponentHarness& x, const Context&) {
        const int r = x.Call(ZK_FTP_METHOD_LOGOFF);
        return r == 0 && x.GetText(ZK_FTP_PROP_LAST_REPLY) != "221 bye" ? kWrongResult : r;
      }};
  return h;
}

Hostile PopRetrieveThenClose() {
  Hostile h = Whole("pop_close_after_dot", ZK_TEST_ENTRY_POINTS(POP));
  h.dialogue.script = [](const Context&) {
    return std::vector<Step>{Send("+OK ready\r\n"),
                             Expect("USER joe\r\n"),
                             Send("+OK\r\n"),
                             Expect("PASS secret\r\n"),
                             Send("+OK maildrop ready\r\n"),
                             Expect("RETR 1\r\n"),
                             Send("+OK\r\nSubject: hi\r\n\r\n" + TailLines("") + "end\r\n.\r\n"),
                             Close()};
  };
  h.dialogue.setup = [](ComponentHarness& x, const Context& c) {
    x.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
    x.SetInt(ZK_POP_PROP_MAIL_PORT, c.port);
    x.SetInt(ZK_POP_PROP_TIMEOUT, kTimeoutSeconds);
    x.SetText(ZK_POP_PROP_USER, "joe");
    x.SetText(ZK_POP_PROP_PASSWORD, "secret");
  };
  h.dialogue.calls = {
      [](ComponentHarness& x, const Context&) { return x.Call(ZK_POP_METHOD_CONNECT); },
      [](ComponentHarness& x, const Context&) {
        x.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, 1);
        const int r = x.Call(ZK_POP_METHOD_RETRIEVE);
        return r == 0 && x.GetText(ZK_POP_PROP_MESSAGE_TEXT) != TailLines("") + "end\r\n"
                   ? kWrongResult
                   : r;
      }};
  return h;
}

Hostile WhoisAnswerThenClose() {
  Hostile h = Whole("whois_close_tail", ZK_TEST_ENTRY_POINTS(Whois));
  h.dialogue.script = [](const Context&) {
    return std::vector<Step>{Expect("example.com\r\n"), Send(TailLines("") + "last"), Close()};
  };
  h.dialogue.setup = [](ComponentHarness& x, const Context& c) {
    x.Config("ServerPort=" + std::to_string(c.port));
    x.SetText(ZK_WHOIS_PROP_SERVER, "127.0.0.1");
    x.SetInt(ZK_WHOIS_PROP_TIMEOUT, kTimeoutSeconds);
  };
  h.dialogue.calls = {[](ComponentHarness& x, const Context&) {
    const int r = x.CallText(ZK_WHOIS_METHOD_QUERY, "example.com");
    const std::string info = x.GetText(ZK_WHOIS_PROP_DOMAIN_INFO);
    return r == 0 && !(info.starts_with("line 0") && info.ends_with("last")) ? kWrongResult : r;
  }};
  return h;
}

Hostile HttpBodyEndedByClose() {
  Hostile h = Whole("http_close_ends_body", ZK_TEST_ENTRY_POINTS(HTTP));
  h.dialogue.script = [](const Context&) {
    return std::vector<Step>{
        Until("\r\n\r\n"),
        Send("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + TailLines("") + "last"),
        Close()};
  };
  h.dialogue.setup = [](ComponentHarness& x, const Context&) {
    x.SetInt(ZK_HTTP_PROP_TIMEOUT, kTimeoutSeconds);
    // Passed by address; 0 keeps the whole body.
    int64_t no_limit = 0;
    HTTP_Set(x.object(), ZK_HTTP_PROP_TRANSFERRED_DATA_LIMIT, 0,
             static_cast<int64_t>(reinterpret_cast<intptr_t>(&no_limit)), 0);
  };
  h.dialogue.calls = {[](ComponentHarness& x, const Context& c) {
    const int r =
        x.CallText(ZK_HTTP_METHOD_GET, "http://127.0.0.1:" + std::to_string(c.port) + "/a");
    return r == 0 && x.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA) != TailLines("") + "last"
               ? kWrongResult
               : r;
  }};
  return h;
}

Hostile NntpArticleThenClose() {
  Hostile h = Whole("nntp_close_after_dot", ZK_TEST_ENTRY_POINTS(NNTP));
  h.dialogue.script = [](const Context&) {
    return std::vector<Step>{Send("200 news ready\r\n"), Expect("BODY <a@b>\r\n"),
                             Send("222 0 <a@b>\r\n" + TailLines("") + ".\r\n"), Close()};
  };
  h.dialogue.setup = [](ComponentHarness& x, const Context& c) {
    x.SetText(ZK_NNTP_PROP_NEWS_SERVER, "127.0.0.1");
    x.SetInt(ZK_NNTP_PROP_NEWS_PORT, c.port);
    x.SetInt(ZK_NNTP_PROP_TIMEOUT, kTimeoutSeconds);
    x.SetText(ZK_NNTP_PROP_ARTICLE_ID, "<a@b>");
  };
  h.dialogue.calls = {
      [](ComponentHarness& x, const Context&) { return x.Call(ZK_NNTP_METHOD_CONNECT); },
      [](ComponentHarness& x, const Context&) {
        const std::string text = x.GetText(ZK_NNTP_PROP_ARTICLE_TEXT);
        if (const int code = x.LastErrorCode(); code != 0) return code;
        return text == TailLines("") ? 0 : kWrongResult;
      }};
  return h;
}

// The tagged reply is still owed when the server closes.
Hostile ImapByeAfterLargeReply() {
  Hostile h{Row("imap_bye_after_large_reply", ZK_TEST_ENTRY_POINTS(IMAP), NumbersOnly, 0),
            kImapProtocolError,
            "Protocol error: the server closed the connection before its reply."};
  h.dialogue.script = [](const Context&) {
    return std::vector<Step>{Send("* OK ready\r\n"),
                             Expect("x0000 LOGIN u p\r\n"),
                             Send("x0000 OK done\r\n"),
                             Expect("x0001 SELECT \"INBOX\"\r\n"),
                             Send(TailLines("* OK ") + "* BYE going away\r\n"),
                             Close()};
  };
  h.dialogue.setup = [](ComponentHarness& x, const Context& c) {
    x.SetText(ZK_IMAP_PROP_MAIL_SERVER, "127.0.0.1");
    x.SetInt(ZK_IMAP_PROP_MAIL_PORT, c.port);
    x.SetInt(ZK_IMAP_PROP_TIMEOUT, kTimeoutSeconds);
    x.SetText(ZK_IMAP_PROP_USER, "u");
    x.SetText(ZK_IMAP_PROP_PASSWORD, "p");
    x.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
  };
  h.dialogue.calls = {
      [](ComponentHarness& x, const Context&) { return x.Call(ZK_IMAP_METHOD_SELECT_MAILBOX); }};
  return h;
}

}  // namespace

std::vector<Hostile> HostileCloseTailDialogues() {
  return {SmtpEhloThen421(),       FtpQuitMultiLine(),     PopRetrieveThenClose(),
          WhoisAnswerThenClose(),  HttpBodyEndedByClose(), NntpArticleThenClose(),
          ImapByeAfterLargeReply()};
}

}  // namespace zentrik::test::dialogue
