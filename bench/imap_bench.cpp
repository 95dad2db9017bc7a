// IMAP through the public header against a server thread on loopback: a 50 MB message
// fetched to the LocalFile against a bare socket-to-file loop with the same read size, and
// summaries of 100,000 messages against 10,000. Prints the ratios; fails when a result comes
// back wrong.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "peak_memory.h"
#include "support/test_socket.h"
#include "zentrik/imap.h"

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;

constexpr size_t kReadSize = 8192;  // the engine's MaxLineLength, its read size
constexpr int kRuns = 3;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Adds whole lines of 78 bytes until the size is reached, so the body can be up to 77 bytes longer
// than asked. For 50 MiB that makes 672,165 lines and 52,428,870 bytes, which is why the checks
// use body.size().
std::string MessageBody(size_t bytes) {
  const std::string line = std::string(76, 'x') + "\r\n";
  std::string body;
  // The extra line's length covers that overshoot, so the string does not have to grow while it is
  // filled.
  body.reserve(bytes + line.size());
  while (body.size() < bytes) body += line;
  return body;
}

// Answers LOGIN and SELECT, then FETCH with the body as a literal or with `summaries` lines.
std::thread Serve(TestSocket& listener, const std::string& body, int summaries) {
  // The listener and the body are used by reference and must live until the join. That is why
  // Summaries gives its empty body a name instead of passing a temporary.
  return std::thread([&listener, &body, summaries] {
    TestSocket c = listener.Accept();
    c.SendAll("* OK ready\r\n");
    std::string pending;
    char buf[4096];
    for (;;) {
      const long n = c.Receive(buf, sizeof buf);
      if (n <= 0) return;
      pending.append(buf, static_cast<size_t>(n));
      // One receive can bring several commands or part of one. Complete lines are handled here,
      // and the rest waits in `pending`.
      for (size_t eol; (eol = pending.find("\r\n")) != std::string::npos;) {
        const std::string line = pending.substr(0, eol);
        pending.erase(0, eol + 2);
        // The client's tag is the text before the first space. It is repeated in the closing OK,
        // by which an IMAP client matches the answer to its command.
        const std::string tag = line.substr(0, line.find(' '));
        if (line.find(" FETCH ") != std::string::npos) {
          if (summaries == 0) {
            // An IMAP literal gives its exact byte count in braces, followed by the raw bytes. The
            // client can thus read the body without looking for an end mark, and the bracket after
            // it closes the response.
            c.SendAll("* 1 FETCH (RFC822.TEXT {" + std::to_string(body.size()) + "}\r\n");
            c.SendAll(body);
            c.SendAll(")\r\n");
          } else {
            std::string out;
            for (int i = 1; i <= summaries; ++i) {
              out += "* " + std::to_string(i) + " FETCH (FLAGS (\\Seen) RFC822.SIZE 100)\r\n";
              // Sends the summaries in pieces of about 64 KiB, so the server neither builds one
              // huge string nor sends line by line.
              if (out.size() > 65536) c.SendAll(out), out.clear();
            }
            c.SendAll(out);
          }
        }
        c.SendAll(tag + " OK done\r\n");
        // The thread returns only after LOGOUT has been answered.
        if (line.find(" LOGOUT") != std::string::npos) return;
      }
    }
  });
}

// The time to beat: the same bytes without any protocol, from the socket straight to a file. The
// server closes after sending, and that ends the receive loop.
double BareToFile(const std::string& body, const std::string& name) {
  TestSocket listener = TestSocket::Listen();
  std::thread server([&listener, &body] {
    TestSocket c = listener.Accept();
    c.SendAll(body);
    c.Close();
  });
  TestSocket c = TestSocket::Connect(listener.port());
  const auto start = Clock::now();
  std::ofstream out(name, std::ios::binary);
  std::string buf(kReadSize, '\0');
  size_t got = 0;
  for (long n; (n = c.Receive(buf.data(), buf.size())) > 0;) {
    out.write(buf.data(), n);
    got += static_cast<size_t>(n);
  }
  // Closing flushes the stream's buffer, so it belongs inside the timed span.
  out.close();
  const double s = Seconds(start);
  server.join();
  return got == body.size() ? s : -1;
}

// Without a text the method is called with no arguments, and the zero in `values` is not counted
// as one.
int Call(zk_object* o, int id, const char* text = nullptr) {
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(text)), 0};
  int lengths[2] = {0, 0};
  return IMAP_Do(o, id, text ? 1 : 0, values, lengths);
}

// Returns an object with a mailbox selected, or null after destroying it, so a caller that gets
// null has nothing to release.
zk_object* Connected(TestSocket& listener) {
  zk_object* o = IMAP_Create(nullptr, nullptr);
  IMAP_Set(o, ZK_IMAP_PROP_MAIL_SERVER, 0, reinterpret_cast<intptr_t>("127.0.0.1"), 0);
  IMAP_Set(o, ZK_IMAP_PROP_MAIL_PORT, 0, listener.port(), 0);
  IMAP_Set(o, ZK_IMAP_PROP_USER, 0, reinterpret_cast<intptr_t>("u"), 0);
  IMAP_Set(o, ZK_IMAP_PROP_PASSWORD, 0, reinterpret_cast<intptr_t>("p"), 0);
  // Both benchmarks use this set. The server does not look at it, so the number of summaries comes
  // from the count given to Serve.
  IMAP_Set(o, ZK_IMAP_PROP_MESSAGE_SET, 0, reinterpret_cast<intptr_t>("1"), 0);
  if (Call(o, ZK_IMAP_METHOD_SELECT_MAILBOX) != 0) {
    IMAP_Destroy(o);
    return nullptr;
  }
  return o;
}

double ImapToFile(const std::string& body, const std::string& name, double* grown) {
  TestSocket listener = TestSocket::Listen();
  std::thread server = Serve(listener, body, 0);
  zk_object* o = Connected(listener);
  double s = -1;
  if (o) {
    IMAP_Set(o, ZK_IMAP_PROP_LOCAL_FILE, 0, reinterpret_cast<intptr_t>(name.c_str()), 0);
    const double before = zentrik::bench::PeakMiB();
    const auto start = Clock::now();
    const int code = Call(o, ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT);
    // The clock stops before the memory and the file are looked at.
    s = Seconds(start);
    *grown = std::max(*grown, zentrik::bench::PeakMiB() - before);
    Call(o, ZK_IMAP_METHOD_DISCONNECT);
    IMAP_Destroy(o);
    // Opened at its end, the file gives its size as the position. If it cannot be opened the
    // position is -1, which does not match the body's size.
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (code != 0 || static_cast<size_t>(in.tellg()) != body.size()) s = -1;
  }
  // Runs with or without an object, since the thread still uses the listener and the body.
  server.join();
  return s;
}

double Summaries(int count) {
  TestSocket listener = TestSocket::Listen();
  const std::string none;
  std::thread server = Serve(listener, none, count);
  zk_object* o = Connected(listener);
  double s = -1;
  if (o) {
    const auto start = Clock::now();
    const int code = Call(o, ZK_IMAP_METHOD_FETCH_MESSAGE_INFO);
    s = Seconds(start);
    // The time counts only if the object holds as many summaries as the server sent.
    if (code != 0 || IMAP_Get(o, ZK_IMAP_PROP_MESSAGE_INFO_COUNT, 0, nullptr) != count) s = -1;
    Call(o, ZK_IMAP_METHOD_DISCONNECT);
    IMAP_Destroy(o);
  }
  server.join();
  return s;
}

}  // namespace

int main() {
  IMAP_StaticInit(nullptr);
  const std::string body = MessageBody(size_t{50} << 20);
  const std::string name = "imap_bench_message.txt";
  // These are times, so the smallest is the best, and they start high. `grown` instead keeps the
  // largest growth, which ImapToFile raises.
  double bare = 1e30, ours = 1e30, small = 1e30, large = 1e30, grown = 0;
  bool ok = true;
  for (int i = 0; i < kRuns; ++i) {
    const double b = BareToFile(body, name), m = ImapToFile(body, name, &grown);
    const double s = Summaries(10000), l = Summaries(100000);
    // A failed transfer gives -1 and would win each minimum below, but `ok` then stays false and
    // no ratio is printed.
    ok = ok && b > 0 && m > 0 && s > 0 && l > 0;
    bare = std::min(bare, b), ours = std::min(ours, m);
    small = std::min(small, s), large = std::min(large, l);
  }
  std::remove(name.c_str());
  if (!ok) {
    std::printf("imap: a transfer came back wrong\n");
    return 1;
  }
  // Dividing the bare time by ours gives the ratio of the rates: 0.04 s against 0.05 s prints
  // 0.80.
  std::printf("imap fetch of 50 MB to LocalFile: %.2f of the bare socket-to-file rate (>= 0.5)\n",
              bare / ours);
  std::printf("imap fetch of 50 MB to LocalFile: peak memory grew %.1f MiB (< 16)\n", grown);
  std::printf("imap summaries: 100,000 take %.1f times as long as 10,000 (<= 15)\n", large / small);
  return 0;
}
