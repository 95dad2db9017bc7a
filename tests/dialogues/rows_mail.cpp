// The mail family's dialogues: sending a message, retrieving one.
#include "dialogue.h"
#include "support/imap_events.h"
#include "support/pop_events.h"
#include "support/smtp_events.h"
#include "zentrik/imap.h"
#include "zentrik/nntp.h"
#include "zentrik/pop.h"
#include "zentrik/smtp.h"

namespace zentrik::test::dialogue {
namespace {

Dialogue SmtpSend() {
  Dialogue d = Row("smtp_send", ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg, ZK_SMTP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{Send("220 mail ready\r\n"),
                             Line(),
                             Send("250-hi\r\n250 SIZE\r\n"),
                             Line(),
                             Send("250 reset\r\n"),
                             Line(),
                             Send("250 sender ok\r\n"),
                             Line(),
                             Send("250 rcpt ok\r\n"),
                             Line(),
                             Send("354 go\r\n"),
                             Until("\r\n.\r\n"),
                             Send("250 queued\r\n"),
                             Done(),
                             Line(),
                             Send("221 bye\r\n"),
                             ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_SMTP_PROP_MAIL_SERVER, "127.0.0.1");
    h.SetInt(ZK_SMTP_PROP_MAIL_PORT, c.port);
    h.SetInt(ZK_SMTP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_SMTP_PROP_FROM, "sender@example.com");
    h.SetText(ZK_SMTP_PROP_TO, "rcpt@example.org");
    h.SetText(ZK_SMTP_PROP_SUBJECT, "Hi");
    h.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, "Hello\r\n.line\r\nend");
  };
  d.calls = {[](ComponentHarness& h, const Context&) { return h.Call(ZK_SMTP_METHOD_SEND); }};
  // Once the message is queued, a QUIT that is cut short or interrupted still counts as done.
  d.work_done = [](const Event& e) {
    return e.id == ZK_SMTP_EVENT_PROTOCOL_TRAIL && e.Text(1) == "250 queued";
  };
  return d;
}

Dialogue PopRetrieve() {
  Dialogue d = Row("pop_retrieve", ZK_TEST_ENTRY_POINTS(POP), PopTextArg, ZK_POP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{Send("+OK ready\r\n"),
                             Expect("USER joe\r\n"),
                             Send("+OK\r\n"),
                             Expect("PASS secret\r\n"),
                             Send("+OK maildrop ready\r\n"),
                             Expect("RETR 1\r\n"),
                             Send("+OK\r\nFrom: Ann <ann@example.com>\r\nSubject: hi\r\n"),
                             Send("\r\nbody\r\n..dot\r\n"),
                             Send(".\r\n"),
                             Done(),
                             Expect("QUIT\r\n"),
                             Send("+OK bye\r\n"),
                             ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
    h.SetInt(ZK_POP_PROP_MAIL_PORT, c.port);
    h.SetInt(ZK_POP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_POP_PROP_USER, "joe");
    h.SetText(ZK_POP_PROP_PASSWORD, "secret");
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_POP_METHOD_CONNECT); },
      [](ComponentHarness& h, const Context&) {
        h.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, 1);
        return h.Call(ZK_POP_METHOD_RETRIEVE);
      },
      [](ComponentHarness& h, const Context&) {
        return h.GetText(ZK_POP_PROP_MESSAGE_TEXT) == "body\r\n.dot\r\n" ? 0 : kWrongResult;
      },
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_POP_METHOD_DISCONNECT); },
  };
  d.goodbye_call = 3;
  return d;
}

Dialogue ImapFetch() {
  Dialogue d = Row("imap_fetch", ZK_TEST_ENTRY_POINTS(IMAP), ImapTextArg, ZK_IMAP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{
        Send("* OK IMAP4rev1 ready\r\n"),
        Expect("x0000 LOGIN joe secret\r\n"),
        Send("x0000 OK done\r\n"),
        Expect("x0001 SELECT \"INBOX\"\r\n"),
        Send("* FLAGS (\\Seen)\r\n* 2 EXISTS\r\nx0001 OK [READ-WRITE] done\r\n"),
        Expect("x0002 FETCH 1 RFC822.TEXT\r\n"),
        Send("* 1 FETCH (FLAGS (\\Seen))\r\n* 1 FETCH (RFC822.TEXT {11}\r\nab\r\n.c\r\nxyz)\r\n"),
        Send("x0002 OK done\r\n"),
        Done(),
        Expect("x0003 LOGOUT\r\n"),
        Send("* BYE\r\nx0003 OK bye\r\n"),
        ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_IMAP_PROP_MAIL_SERVER, "127.0.0.1");
    h.SetInt(ZK_IMAP_PROP_MAIL_PORT, c.port);
    h.SetInt(ZK_IMAP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_IMAP_PROP_USER, "joe");
    h.SetText(ZK_IMAP_PROP_PASSWORD, "secret");
    h.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
    h.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_IMAP_METHOD_SELECT_MAILBOX); },
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT); },
      [](ComponentHarness& h, const Context&) {
        return h.GetText(ZK_IMAP_PROP_MESSAGE_TEXT) == "ab\r\n.c\r\nxyz" ? 0 : kWrongResult;
      },
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_IMAP_METHOD_DISCONNECT); },
  };
  d.goodbye_call = 3;
  return d;
}

Dialogue NntpArticle() {
  Dialogue d =
      Row("nntp_article", ZK_TEST_ENTRY_POINTS(NNTP), NumbersOnly, ZK_NNTP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{Send("200 news ready\r\n"),
                             Expect("BODY <a@b>\r\n"),
                             Send("222 0 <a@b>\r\n..dot\r\n"),
                             Send("lone\r.cr\r\n.\r\n"),
                             Done(),
                             Expect("QUIT\r\n"),
                             Send("205 bye\r\n"),
                             ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_NNTP_PROP_NEWS_SERVER, "127.0.0.1");
    h.SetInt(ZK_NNTP_PROP_NEWS_PORT, c.port);
    h.SetInt(ZK_NNTP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_NNTP_PROP_ARTICLE_ID, "<a@b>");
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_NNTP_METHOD_CONNECT); },
      // Reading the text fetches it; the getter leaves its code as the last error.
      [](ComponentHarness& h, const Context&) {
        const std::string text = h.GetText(ZK_NNTP_PROP_ARTICLE_TEXT);
        if (!h.alive()) return kObjectGone;
        if (const int code = h.LastErrorCode(); code != 0) return code;
        return text == ".dot\r\nlone\r.cr\r\n" ? 0 : kWrongResult;
      },
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_NNTP_METHOD_DISCONNECT); },
  };
  d.goodbye_call = 2;
  return d;
}

}  // namespace

std::vector<Dialogue> MailDialogues() {
  return {SmtpSend(), PopRetrieve(), ImapFetch(), NntpArticle()};
}

}  // namespace zentrik::test::dialogue
