// Hostile line servers: a reply that goes on line after short line (continuation lines,
// preliminary replies, or an IMAP response that goes on after literal upon literal) and never
// ends. Each line is short, so only a bound on the whole reply ends it: the call fails with
// the protocol's error well before the time-out, and the connection is gone.
#include "hostile.h"
#include "zentrik/ftp.h"
#include "zentrik/imap.h"
#include "zentrik/nntp.h"
#include "zentrik/smtp.h"
#include "zentrik/snpp.h"

namespace zentrik::test::dialogue {
namespace {

constexpr char kReplyTooLong[] = "Protocol error: the server sent a reply longer than the limit.";
// A few more lines than any reply may have: the server sends them all at once.
constexpr int kEndlessLines = 10100;

std::string Lines(const std::string& line) {
  std::string out;
  for (int i = 0; i < kEndlessLines; ++i) out += line;
  return out;
}

// The ids a line client is aimed and checked with.
struct LineClient {
  EntryPoints entry;
  int server, port, timeout, connected;
  int config;  // the Config method, for a fixed greeting name; 0 when the client sends none
  int call;
  void (*prepare)(ComponentHarness&) = nullptr;  // what else the call needs set
};

Hostile EndlessReply(std::string name, const LineClient& c, std::vector<Step> before,
                     const std::string& line, int code) {
  Hostile h{Row(std::move(name), c.entry, NumbersOnly, 0), code, kReplyTooLong};
  Dialogue& d = h.dialogue;
  d.script = [before, line](const Context&) {
    std::vector<Step> steps = before;
    steps.push_back(Flood(Lines(line)));
    // No close of its own: a close would end the reply as well as the bound does.
    steps.push_back(Hold());
    return steps;
  };
  d.setup = [c](ComponentHarness& x, const Context& ctx) {
    x.SetText(c.server, "127.0.0.1");
    x.SetInt(c.port, ctx.port);
    x.SetInt(c.timeout, kTimeoutSeconds);
    if (c.config != 0) x.CallText(c.config, "Hello=h");
    if (c.prepare != nullptr) c.prepare(x);
  };
  d.calls = {[c](ComponentHarness& x, const Context&) {
    const int result = x.Call(c.call);
    return result != 0 && x.GetInt(c.connected) != 0 ? kWrongResult : result;
  }};
  return h;
}

const LineClient kSmtp{ZK_TEST_ENTRY_POINTS(SMTP), ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT,
                       ZK_SMTP_PROP_TIMEOUT,       ZK_SMTP_PROP_CONNECTED,   ZK_SMTP_METHOD_CONFIG,
                       ZK_SMTP_METHOD_CONNECT};
const LineClient kFtp{ZK_TEST_ENTRY_POINTS(FTP), ZK_FTP_PROP_REMOTE_HOST, ZK_FTP_PROP_REMOTE_PORT,
                      ZK_FTP_PROP_TIMEOUT,       ZK_FTP_PROP_CONNECTED,   0,
                      ZK_FTP_METHOD_LOGON};
const LineClient kNntp{ZK_TEST_ENTRY_POINTS(NNTP), ZK_NNTP_PROP_NEWS_SERVER, ZK_NNTP_PROP_NEWS_PORT,
                       ZK_NNTP_PROP_TIMEOUT,       ZK_NNTP_PROP_CONNECTED,   0,
                       ZK_NNTP_METHOD_CONNECT};
const LineClient kSnpp{ZK_TEST_ENTRY_POINTS(SNPP), ZK_SNPP_PROP_REMOTE_HOST,
                       ZK_SNPP_PROP_REMOTE_PORT,   ZK_SNPP_PROP_TIMEOUT,
                       ZK_SNPP_PROP_CONNECTED,     0,
                       ZK_SNPP_METHOD_CONNECT};

const LineClient kImap{ZK_TEST_ENTRY_POINTS(IMAP),
                       ZK_IMAP_PROP_MAIL_SERVER,
                       ZK_IMAP_PROP_MAIL_PORT,
                       ZK_IMAP_PROP_TIMEOUT,
                       ZK_IMAP_PROP_CONNECTED,
                       0,
                       ZK_IMAP_METHOD_SELECT_MAILBOX,
                       [](ComponentHarness& x) {
                         x.SetText(ZK_IMAP_PROP_USER, "u");
                         x.SetText(ZK_IMAP_PROP_PASSWORD, "p");
                         x.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
                       }};

}  // namespace

std::vector<Hostile> HostileReplyDialogues() {
  return {
      EndlessReply("smtp_endless_ehlo", kSmtp, {Send("220 ok\r\n"), Expect("EHLO h\r\n")},
                   "250-x\r\n", kSmtpProtocolError),
      EndlessReply("smtp_endless_preliminary", kSmtp, {}, "100 wait\r\n", kSmtpProtocolError),
      EndlessReply("ftp_endless_greeting", kFtp, {}, "220-x\r\n", ZK_FTP_ERR_PROTOCOL),
      EndlessReply("nntp_endless_greeting", kNntp, {}, "200-x\r\n", kNntpProtocolError),
      EndlessReply("snpp_endless_help", kSnpp, {}, "214 x\r\n", ZK_SNPP_ERR_PROTOCOL),
      // Each literal of one byte ends on a line that announces the next.
      EndlessReply(
          "imap_endless_literals", kImap,
          {Send("* OK ready\r\n"), Expect("x0000 LOGIN u p\r\n"), Send("x0000 OK done\r\n"),
           Expect("x0001 SELECT \"INBOX\"\r\n"), Send("* 1 FETCH (A {1}\r\n")},
          "X A {1}\r\n", kImapProtocolError),
  };
}

}  // namespace zentrik::test::dialogue
