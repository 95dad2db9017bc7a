// SMTP against a bare blocking client speaking the same dialogue on loopback: small mails on
// one connection. Prints the ratio (SMTP's rate / the bare client's); fails when a mail does
// not arrive as sent.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/test_socket.h"
#include "zentrik/smtp.h"

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;

// Also the count of accepted mails that a run must reach for its rate to stand.
constexpr int kMails = 300;
constexpr int kRuns = 3;
constexpr char kBody[] = "A short message.";

// A server for one connection: answers each command line and counts the mails accepted.
std::thread Serve(TestSocket& listener, int* accepted) {
  return std::thread([&listener, accepted] {
    TestSocket c = listener.Accept();
    c.SetNoDelay();
    // In SMTP the server speaks first, so a client has to read this greeting before its first
    // command.
    c.SendAll("220 bench\r\n");
    std::string pending;
    bool data = false;
    char buf[8192];
    for (;;) {
      const long n = c.Receive(buf, sizeof buf);
      if (n <= 0) return;
      pending.append(buf, static_cast<size_t>(n));
      // Works through all that has arrived: a Receive may bring several lines, or part of one, and
      // the unfinished rest stays in `pending`.
      for (;;) {
        if (data) {
          // A lone dot on a line ends the mail. The marker may be split between two Receives, so
          // the search runs over all of `pending`, not just the new bytes.
          const size_t end = pending.find("\r\n.\r\n");
          if (end == std::string::npos) break;
          // find gives npos, the largest size_t, when the text is absent, so one comparison
          // rejects both a missing text and one that lies beyond this mail's end.
          if (pending.find(kBody) < end) ++*accepted;
          pending.erase(0, end + 5);
          data = false;
          c.SendAll("250 ok\r\n");
          continue;
        }
        const size_t eol = pending.find("\r\n");
        if (eol == std::string::npos) break;
        const std::string line = pending.substr(0, eol);
        pending.erase(0, eol + 2);
        if (line == "DATA") {
          data = true;
          c.SendAll("354 go\r\n");
        } else if (line == "QUIT") {
          c.SendAll("221 bye\r\n");
          return;
        } else {
          // EHLO, RSET, MAIL and RCPT all land here. The one-line answer to EHLO offers no
          // extensions.
          c.SendAll("250 ok\r\n");
        }
      }
    }
  });
}

// Takes one single-line reply, which is all that Serve sends. Bytes after the first line end would
// be lost with `reply`, so each command must have its reply read before the next is sent.
bool ReadReply(TestSocket& c) {
  char buf[256];
  std::string reply;
  while (reply.find("\r\n") == std::string::npos) {
    const long n = c.Receive(buf, sizeof buf);
    if (n <= 0) return false;
    reply.append(buf, static_cast<size_t>(n));
  }
  // 2xx is success and 3xx asks for more, as the 354 after DATA does. Other replies count as
  // failure.
  return reply[0] == '2' || reply[0] == '3';
}

double Bare() {
  TestSocket listener = TestSocket::Listen();
  int accepted = 0;
  std::thread server = Serve(listener, &accepted);
  TestSocket c = TestSocket::Connect(listener.port());
  c.SetNoDelay();
  bool ok = ReadReply(c) && c.SendAll("EHLO bench\r\n") && ReadReply(c);
  const auto start = Clock::now();
  for (int i = 0; i < kMails && ok; ++i) {
    // With the mail itself, each pass makes five round trips, 1,500 in a run of 300 mails. The
    // first failure stops all further sending through `ok`.
    for (const char* line :
         {"RSET\r\n", "MAIL FROM: <a@b.c>\r\n", "RCPT TO:<d@e.f>\r\n", "DATA\r\n"})
      ok = ok && c.SendAll(line) && ReadReply(c);
    const std::string mail =
        "To: d@e.f\r\nFrom: a@b.c\r\nSubject: s\r\n\r\n" + std::string(kBody) + "\r\n.\r\n";
    ok = ok && c.SendAll(mail) && ReadReply(c);
  }
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  // Sent even after a failure, since QUIT or a closed connection is what ends the server thread
  // that the join waits for.
  c.SendAll("QUIT\r\n");
  ReadReply(c);
  server.join();
  return ok && accepted == kMails ? kMails / s : -1;
}

// The property takes the text as a pointer held in an integer. The callers here pass literals and
// kBody, which live as long as the program.
int SetText(zk_object* o, int id, const char* text) {
  return SMTP_Set(o, id, 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(text)), 0);
}

double Component() {
  TestSocket listener = TestSocket::Listen();
  int accepted = 0;
  std::thread server = Serve(listener, &accepted);
  zk_object* o = SMTP_Create(nullptr, nullptr);
  SetText(o, ZK_SMTP_PROP_MAIL_SERVER, "127.0.0.1");
  SMTP_Set(o, ZK_SMTP_PROP_MAIL_PORT, 0, listener.port(), 0);
  SetText(o, ZK_SMTP_PROP_FROM, "a@b.c");
  SetText(o, ZK_SMTP_PROP_TO, "d@e.f");
  SetText(o, ZK_SMTP_PROP_SUBJECT, "s");
  SetText(o, ZK_SMTP_PROP_MESSAGE_TEXT, kBody);
  // The bare client and the server switch off Nagle's delay on their sockets, so the component is
  // told to do the same; otherwise the ratio could reflect socket settings.
  int64_t config[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("TcpNoDelay=true")), 0};
  int lengths[3] = {0, 0, 0};
  SMTP_Do(o, ZK_SMTP_METHOD_CONFIG, 2, config, lengths);
  bool ok = SMTP_Do(o, ZK_SMTP_METHOD_CONNECT, 0, nullptr, nullptr) == 0;
  const auto start = Clock::now();
  // The properties set above serve for every mail, and each Send goes over the connection opened
  // before the clock started.
  for (int i = 0; i < kMails && ok; ++i)
    ok = SMTP_Do(o, ZK_SMTP_METHOD_SEND, 0, nullptr, nullptr) == 0;
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  SMTP_Do(o, ZK_SMTP_METHOD_DISCONNECT, 0, nullptr, nullptr);
  SMTP_Destroy(o);
  server.join();
  return ok && accepted == kMails ? kMails / s : -1;
}

}  // namespace

int main() {
  double best_ref = 0, best = 0;
  for (int i = 0; i < kRuns; ++i) {
    // A negative rate marks a failed run, so it must be ruled out before the best values are
    // taken: the maximum with 0 would hide it.
    const double r = Bare(), m = Component();
    if (r < 0 || m < 0) {
      std::printf("small mails on one connection FAILED: a mail did not arrive as sent\n");
      return 1;
    }
    best_ref = std::max(best_ref, r);
    best = std::max(best, m);
  }
  std::printf(
      "small mails on one connection ratio %.2f  (bare client %.0f per s, SMTP %.0f per s)\n",
      best / best_ref, best_ref, best);
  return 0;
}
