// POP and NNTP against small servers on loopback: listings of 10,000 and 100,000 entries
// (the larger may take at most 15 times as long), and a 50 MB message retrieved to LocalFile
// against a bare loop from socket to file with the same read size (goal 0.5), with the
// growth of the peak memory. Fails when a listing or the file comes back wrong.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "peak_memory.h"
#include "support/test_socket.h"
#include "zentrik/nntp.h"
#include "zentrik/pop.h"

namespace {

using zentrik::bench::PeakMiB;
using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr size_t kReadSize = 2048;  // the receive buffer's default size (MaxLineLength)
constexpr uint64_t kMessageBytes = 50'000'000;
constexpr char kRetrieved[] = "mail-bench-retrieved.tmp";
const std::string kBodyLine(76, 'x');

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A line server for one connection: `answer(command line, socket)` replies to each command;
// false ends the session.
std::thread Serve(TestSocket& listener, const char* greeting,
                  std::function<bool(const std::string&, const TestSocket&)> answer) {
  // The listener is captured by reference, so each caller joins the thread before its listener
  // goes out of scope. The handler is copied, and the greeting pointer must stay valid, as a
  // literal does.
  return std::thread([&listener, greeting, answer] {
    TestSocket c = listener.Accept();
    // Small replies leave at once instead of waiting to be merged with later data, which would add
    // delays to the measured times.
    c.SetNoDelay();
    c.SendAll(greeting);
    std::string pending, line;
    while (c.ReadLine(pending, &line)) {
      if (!answer(line, c)) return;
    }
  });
}

// Sends `count` lines made by `line(i)` and the final ".", in large writes.
void SendListing(const TestSocket& c, int count, const std::function<std::string(int)>& line) {
  // Batches of about 60,000 bytes keep the server's cost per line low, so the time measured is
  // mostly the client's. The rest goes out together with the final ".", and a count of 0 sends
  // just that end mark.
  std::string out;
  for (int i = 1; i <= count; ++i) {
    out += line(i);
    if (out.size() > 60000) {
      c.SendAll(out);
      out.clear();
    }
  }
  c.SendAll(out + ".\r\n");
}

// The message of RETR: a few headers and lines of 76 characters up to kMessageBytes.
void SendMessage(const TestSocket& c) {
  std::string out = "From: a@b.test\r\nSubject: big\r\n\r\n";
  // Grows only when a batch is sent, so the loop ends with an empty buffer and a total at or just
  // over the target. The first batch has 60,014 bytes and the next 832 have 60,060 each:
  // 50,029,934 bytes in all. No body line starts with ".", so none needs escaping and the end mark
  // cannot appear early.
  uint64_t sent = 0;
  while (sent < kMessageBytes) {
    out += kBodyLine + "\r\n";
    if (out.size() > 60000) {
      sent += out.size();
      c.SendAll(out);
      out.clear();
    }
  }
  c.SendAll(out + ".\r\n");
}

bool PopAnswer(const std::string& line, const TestSocket& c, int listing) {
  // Only a bare LIST gets the long listing. "LIST 1" asks about one message and takes the one-line
  // reply further down.
  if (line.rfind("LIST", 0) == 0 && line.size() == 4) {
    c.SendAll("+OK\r\n");
    SendListing(c, listing,
                [](int i) { return std::to_string(i) + " " + std::to_string(1000 + i) + "\r\n"; });
  } else if (line.rfind("RETR", 0) == 0) {
    c.SendAll("+OK\r\n");
    SendMessage(c);
  } else if (line.rfind("STAT", 0) == 0 || line.rfind("LIST ", 0) == 0) {
    c.SendAll("+OK 1 " + std::to_string(kMessageBytes) + "\r\n");
  } else if (line == "QUIT") {
    c.SendAll("+OK bye\r\n");
    return false;
  } else {
    // Every other command succeeds, USER and PASS included, so any login works here.
    c.SendAll("+OK\r\n");
  }
  return true;
}

int64_t Arg(const char* text) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(text)); }

// Passed as the callback's context, so it must outlive the object created with it. The callers
// declare it before the object and destroy the object first.
struct Counter {
  int entries = 0;
};
int ZK_CALL CountPop(void* context, int id, int, int64_t*, int*) {
  if (id == ZK_POP_EVENT_MESSAGE_LIST) ++static_cast<Counter*>(context)->entries;
  return 0;
}
int ZK_CALL CountNntp(void* context, int id, int, int64_t*, int*) {
  if (id == ZK_NNTP_EVENT_GROUP_OVERVIEW) ++static_cast<Counter*>(context)->entries;
  return 0;
}

// Returns an object that is set up but not connected; the caller connects it and must destroy it.
zk_object* NewPop(const TestSocket& listener, Counter* counter) {
  zk_object* o = POP_Create(CountPop, counter);
  POP_Set(o, ZK_POP_PROP_MAIL_SERVER, 0, Arg("127.0.0.1"), 0);
  POP_Set(o, ZK_POP_PROP_MAIL_PORT, 0, listener.port(), 0);
  POP_Set(o, ZK_POP_PROP_USER, 0, Arg("bench"), 0);
  POP_Set(o, ZK_POP_PROP_PASSWORD, 0, Arg("bench"), 0);
  return o;
}

// Seconds for a POP listing of `count` entries; negative when entries are missing.
double PopListing(int count) {
  TestSocket listener = TestSocket::Listen();
  std::thread server =
      Serve(listener, "+OK bench\r\n",
            [count](const std::string& l, const TestSocket& c) { return PopAnswer(l, c, count); });
  Counter counter;
  zk_object* o = NewPop(listener, &counter);
  bool right = POP_Do(o, ZK_POP_METHOD_CONNECT, 0, nullptr, nullptr) == 0;
  const auto start = Clock::now();
  // Connecting happens before the clock starts, and the time is taken before the disconnect, so
  // only the listing is measured. After a failed step the && skips the next one, but the clean-up
  // still runs.
  right = right && POP_Do(o, ZK_POP_METHOD_LIST_MESSAGE_SIZES, 0, nullptr, nullptr) == 0;
  const double s = Seconds(start);
  POP_Do(o, ZK_POP_METHOD_DISCONNECT, 0, nullptr, nullptr);
  POP_Destroy(o);
  server.join();
  // The count must match exactly: missing or repeated entries both give -1, which Growth treats as
  // a failure.
  return right && counter.entries == count ? s : -1;
}

// Seconds for an NNTP overview of `count` lines.
double NntpOverview(int count) {
  TestSocket listener = TestSocket::Listen();
  std::thread server =
      Serve(listener, "200 bench\r\n", [count](const std::string& line, const TestSocket& c) {
        if (line.rfind("GROUP", 0) == 0) {
          // The reply gives the number of articles, the first and last article numbers and the
          // group name, so the overview lines below run from 1 to count.
          c.SendAll("211 " + std::to_string(count) + " 1 " + std::to_string(count) + " g\r\n");
        } else if (line.rfind("XOVER", 0) == 0) {
          c.SendAll("224 overview\r\n");
          SendListing(c, count, [](int i) {
            const std::string n = std::to_string(i);
            // The fields are separated by tabs. The two tabs after the message ID enclose an empty
            // references field, which must stay so that the size and line count keep their places.
            return n + "\tSubject " + n + "\tann@example.test\tMon, 28 Dec 2026 10:00:00 +0000\t<" +
                   n + "@example.test>\t\t1234\t20\r\n";
          });
        } else if (line == "QUIT") {
          c.SendAll("205 bye\r\n");
          return false;
        } else {
          c.SendAll("200 ok\r\n");
        }
        return true;
      });
  Counter counter;
  zk_object* o = NNTP_Create(CountNntp, &counter);
  NNTP_Set(o, ZK_NNTP_PROP_NEWS_SERVER, 0, Arg("127.0.0.1"), 0);
  NNTP_Set(o, ZK_NNTP_PROP_NEWS_PORT, 0, listener.port(), 0);
  bool right = NNTP_Do(o, ZK_NNTP_METHOD_CONNECT, 0, nullptr, nullptr) == 0;
  // The group is selected before the clock starts, so the time covers the overview alone.
  right = right && NNTP_Set(o, ZK_NNTP_PROP_CURRENT_GROUP, 0, Arg("g"), 0) == 0;
  const auto start = Clock::now();
  right = right && NNTP_Do(o, ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW, 0, nullptr, nullptr) == 0;
  const double s = Seconds(start);
  NNTP_Do(o, ZK_NNTP_METHOD_DISCONNECT, 0, nullptr, nullptr);
  NNTP_Destroy(o);
  server.join();
  return right && counter.entries == count ? s : -1;
}

// Takes the fastest of kRuns for each size, since other load on the machine can only slow a run
// down. Work that is linear in the entries gives a ratio near 10, and quadratic work one near 100,
// so the limit of 15 tells them apart with room for noise.
bool Growth(const char* what, double (*run)(int)) {
  double small = 1e30, large = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    const double s = run(10'000), l = run(100'000);
    if (s < 0 || l < 0) {
      std::printf("%-34s FAILED: entries are missing\n", what);
      return false;
    }
    small = std::min(small, s);
    large = std::min(large, l);
  }
  std::printf("%-34s 100,000 / 10,000 entries: %.1f times (limit 15)\n", what, large / small);
  return large / small <= 15;
}

// A file that cannot be opened counts as 0 bytes, so the size check in PopRetrieve fails for it.
uint64_t FileSize(const char* name) {
  FILE* f = std::fopen(name, "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  return static_cast<uint64_t>(size);
}

// The bare loop: RETR, then reads of kReadSize into the file until the final ".".
double BareRetrieve() {
  TestSocket listener = TestSocket::Listen();
  std::thread server =
      Serve(listener, "+OK bench\r\n",
            [](const std::string& l, const TestSocket& c) { return PopAnswer(l, c, 0); });
  TestSocket c = TestSocket::Connect(listener.port());
  std::string block(kReadSize, '\0');
  c.Receive(block.data(), block.size());  // greeting
  const auto start = Clock::now();
  c.SendAll("RETR 1\r\n");
  FILE* f = std::fopen(kRetrieved, "wb");
  // Without stdio buffering each block read goes straight to the file, so the loop really works in
  // pieces of at most kReadSize.
  std::setvbuf(f, nullptr, _IONBF, 0);
  uint64_t got = 0;
  std::string tail;
  // The tail holds the last five bytes across reads, so an end mark split between two reads is
  // still found: "xx\r\n." followed by "\r\n" becomes "\r\n.\r\n". A closed or failed connection
  // also ends the loop, and the size check below then catches a short message.
  for (long n; tail != "\r\n.\r\n" && (n = c.Receive(block.data(), block.size())) > 0;) {
    std::fwrite(block.data(), 1, static_cast<size_t>(n), f);
    got += static_cast<uint64_t>(n);
    tail = (tail + std::string(block.data(), static_cast<size_t>(n)));
    if (tail.size() > 5) tail.erase(0, tail.size() - 5);
  }
  std::fclose(f);
  const double s = Seconds(start);
  c.SendAll("QUIT\r\n");
  server.join();
  // The count includes the status line and the end mark, so a full retrieve is above
  // kMessageBytes. Both retrieve functions divide the same nominal size by their time, so the
  // ratio of their rates depends on time alone.
  return got > kMessageBytes ? kMessageBytes / s : -1;
}

double PopRetrieve(double* grown) {
  TestSocket listener = TestSocket::Listen();
  std::thread server =
      Serve(listener, "+OK bench\r\n",
            [](const std::string& l, const TestSocket& c) { return PopAnswer(l, c, 0); });
  Counter counter;
  zk_object* o = NewPop(listener, &counter);
  POP_Set(o, ZK_POP_PROP_LOCAL_FILE, 0, Arg(kRetrieved), 0);
  POP_Set(o, ZK_POP_PROP_MESSAGE_NUMBER, 0, 1, 0);
  bool right = POP_Do(o, ZK_POP_METHOD_CONNECT, 0, nullptr, nullptr) == 0;
  // Read after the connect, so the growth covers the retrieve and not the session's setup.
  const double before = PeakMiB();
  const auto start = Clock::now();
  right = right && POP_Do(o, ZK_POP_METHOD_RETRIEVE, 0, nullptr, nullptr) == 0;
  const double s = Seconds(start);
  *grown = PeakMiB() - before;
  POP_Do(o, ZK_POP_METHOD_DISCONNECT, 0, nullptr, nullptr);
  POP_Destroy(o);
  server.join();
  return right && FileSize(kRetrieved) > kMessageBytes ? kMessageBytes / s : -1;
}

bool Retrieve() {
  double bare = 0, ours = 0, grown = 0;
  for (int i = 0; i < kRuns; ++i) {
    double g = 0;
    const double b = BareRetrieve(), o = PopRetrieve(&g);
    if (b < 0 || o < 0) {
      std::printf("%-34s FAILED: the file came back wrong\n", "POP 50 MB to LocalFile");
      return false;
    }
    // These are rates, so the best run is the largest, unlike the times in Growth.
    bare = std::max(bare, b);
    ours = std::max(ours, o);
    // A peak never falls, so later runs may add little to what the first one reached; the largest
    // growth is the one to report.
    grown = std::max(grown, g);
  }
  // A retrieve also keeps the message in MessageText, so the memory grows by its size.
  std::printf(
      "%-34s ratio %.2f  (bare loop %.1f MB/s, POP %.1f MB/s); peak memory grew %.1f MiB"
      " (MessageText holds the message as well)\n",
      "POP 50 MB to LocalFile", ours / bare, bare / 1e6, ours / 1e6, grown);
  return true;
}

}  // namespace

int main() {
  bool ok = Growth("POP listing (LIST)", PopListing);
  // The call stands before "&& ok" so that each benchmark runs even when an earlier one failed.
  ok = Growth("NNTP overview (XOVER)", NntpOverview) && ok;
  ok = Retrieve() && ok;
  std::remove(kRetrieved);
  return ok ? 0 : 1;
}
