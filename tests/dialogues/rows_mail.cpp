// The mail family's dialogues: sending a message (a plain one, one with an attachment, an
// HTML one with an image), retrieving one.
#include "dialogue.h"
#include "support/imap_events.h"
#include "support/pop_events.h"
#include "support/smtp_events.h"
#include "support/test_files.h"
#include "zentrik/filemailer.h"
#include "zentrik/htmlmailer.h"
#include "zentrik/imap.h"
#include "zentrik/nntp.h"
#include "zentrik/pop.h"
#include "zentrik/smtp.h"

namespace zentrik::test::dialogue {
namespace {

// The ids a sending row sets, which differ between the three senders of the SMTP engine.
struct SenderIds {
  int server, port, timeout, from, to, subject, trail_event;
};

// One message sent and QUIT. The composing senders put the message together in a file of
// their own first (attachments, images), and send it from there; the transaction is SMTP's.
Dialogue SendMail(std::string name, const EntryPoints& entry, ComponentHarness::TextArgs text_args,
                  int interrupt, const SenderIds& ids, std::string file_bytes = {}) {
  Dialogue d = Row(std::move(name), entry, std::move(text_args), interrupt);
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
  d.setup = [ids, file_bytes](ComponentHarness& h, const Context& c) {
    // The file the message takes along, when it takes one.
    if (!file_bytes.empty()) WriteWholeFile(c.file, file_bytes);
    h.SetText(ids.server, "127.0.0.1");
    h.SetInt(ids.port, c.port);
    h.SetInt(ids.timeout, kTimeoutSeconds);
    h.SetText(ids.from, "sender@example.com");
    h.SetText(ids.to, "rcpt@example.org");
    h.SetText(ids.subject, "Hi");
  };
  // Once the message is queued, a QUIT that is cut short or interrupted still counts as done.
  d.work_done = [event = ids.trail_event](const Event& e) {
    return e.id == event && e.Text(1) == "250 queued";
  };
  return d;
}

Dialogue SmtpSend() {
  Dialogue d = SendMail(
      "smtp_send", ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg, ZK_SMTP_METHOD_INTERRUPT,
      {ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT, ZK_SMTP_PROP_TIMEOUT, ZK_SMTP_PROP_FROM,
       ZK_SMTP_PROP_TO, ZK_SMTP_PROP_SUBJECT, ZK_SMTP_EVENT_PROTOCOL_TRAIL});
  d.calls = {[](ComponentHarness& h, const Context&) {
               return h.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, "Hello\r\n.line\r\nend");
             },
             [](ComponentHarness& h, const Context&) { return h.Call(ZK_SMTP_METHOD_SEND); }};
  return d;
}

// A text with a file attached.
Dialogue FileMailerSend() {
  Dialogue d = SendMail("filemailer_send", ZK_TEST_ENTRY_POINTS(FileMailer), MailerTextArg,
                        ZK_FILEMAILER_METHOD_INTERRUPT,
                        {ZK_FILEMAILER_PROP_MAIL_SERVER, ZK_FILEMAILER_PROP_MAIL_PORT,
                         ZK_FILEMAILER_PROP_TIMEOUT, ZK_FILEMAILER_PROP_FROM, ZK_FILEMAILER_PROP_TO,
                         ZK_FILEMAILER_PROP_SUBJECT, ZK_FILEMAILER_EVENT_PROTOCOL_TRAIL},
                        "attached\r\n.dot\r\n");
  d.calls = {[](ComponentHarness& h, const Context&) {
               return h.SetText(ZK_FILEMAILER_PROP_MESSAGE_TEXT, "Hello\r\n.line\r\nend");
             },
             [](ComponentHarness& h, const Context& c) {
               return h.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, c.file);
             },
             [](ComponentHarness& h, const Context&) { return h.Call(ZK_FILEMAILER_METHOD_SEND); }};
  return d;
}

// HTML with a local image, which goes as a related part, and the plain text derived from it.
Dialogue HtmlMailerSend() {
  Dialogue d = SendMail("htmlmailer_send", ZK_TEST_ENTRY_POINTS(HTMLMailer), MailerTextArg,
                        ZK_HTMLMAILER_METHOD_INTERRUPT,
                        {ZK_HTMLMAILER_PROP_MAIL_SERVER, ZK_HTMLMAILER_PROP_MAIL_PORT,
                         ZK_HTMLMAILER_PROP_TIMEOUT, ZK_HTMLMAILER_PROP_FROM, ZK_HTMLMAILER_PROP_TO,
                         ZK_HTMLMAILER_PROP_SUBJECT, ZK_HTMLMAILER_EVENT_PROTOCOL_TRAIL},
                        "GIF89a-image");
  d.calls = {[](ComponentHarness& h, const Context& c) {
               return h.SetText(
                   ZK_HTMLMAILER_PROP_HTML,
                   "<html><body><p>Hello <b>you</b></p><img src=\"" + c.file + "\"></body></html>");
             },
             [](ComponentHarness& h, const Context&) {
               return h.GetInt(ZK_HTMLMAILER_PROP_IMAGE_COUNT) == 1 ? 0 : kWrongResult;
             },
             [](ComponentHarness& h, const Context&) { return h.Call(ZK_HTMLMAILER_METHOD_SEND); }};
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
  return {SmtpSend(),    FileMailerSend(), HtmlMailerSend(),
          PopRetrieve(), ImapFetch(),      NntpArticle()};
}

}  // namespace zentrik::test::dialogue
