// HTTP against nginx on loopback (started by bench/peers/http_bench.sh): a 256 MiB download
// and 1 KiB GETs (also on an object that has just downloaded 256 MiB), each against a bare
// blocking socket speaking the same requests and, under Windows, against WinHTTP, in turns;
// then a 1 GiB download to LocalFile, whose memory cost is printed.
// Prints ratios (our rate / the bare socket's); fails when a body comes back wrong.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "peak_memory.h"
#include "support/test_socket.h"
#include "zentrik/http.h"

#ifdef _WIN32
// windows.h comes first: winhttp.h needs its types.
#include <windows.h>

#include <winhttp.h>
#endif

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;
using zentrik::bench::PeakMiB;

constexpr size_t kBigBytes = size_t{256} << 20;
constexpr size_t kSmallBytes = 1024;
constexpr int kSmallGets = 2000;
constexpr int kRuns = 3;
// Set once in main before anything is measured. Url and the functions that open their own
// connections read it.
uint16_t g_port = 0;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string Url(const char* path) { return "http://127.0.0.1:" + std::to_string(g_port) + path; }

// Reads one reply with a Content-Length body from a kept-alive socket; the body's size, or
// -1 when the reply is malformed. Bodies are all 'z' bytes.
long ReadReply(const TestSocket& s, std::string& pending, std::string& buffer) {
  size_t head_end;
  // `pending` may already hold bytes left by the reply before, so it is searched before anything
  // is received. The receive that completes the header often brings the start of the body too.
  while ((head_end = pending.find("\r\n\r\n")) == std::string::npos) {
    const long n = s.Receive(buffer.data(), buffer.size());
    if (n <= 0) return -1;
    pending.append(buffer.data(), static_cast<size_t>(n));
  }
  const size_t at = pending.find("Content-Length: ");
  // A match behind the end of the header lies in the body and does not count.
  if (at == std::string::npos || at > head_end) return -1;
  // 16 is the length of "Content-Length: ", so the number is read from right behind it.
  const size_t length = std::strtoull(pending.c_str() + at + 16, nullptr, 10);
  pending.erase(0, head_end + 4);
  size_t got = 0;
  bool right = true;
  auto take = [&](const char* p, size_t n) {
    // Looks at one byte in 4096, starting with the first of each piece, so that checking costs
    // little beside receiving.
    for (size_t i = 0; i < n && right; i += 4096) right = p[i] == 'z';
    got += n;
  };
  // Uses up the part of the body that came with the header. With a length of 1024 and 300 bytes
  // here, the loop below still needs 724.
  const size_t first = pending.size() < length ? pending.size() : length;
  take(pending.data(), first);
  pending.erase(0, first);
  while (got < length) {
    const long n = s.Receive(buffer.data(), buffer.size());
    if (n <= 0) return -1;
    const size_t wanted = length - got;
    const size_t use = static_cast<size_t>(n) < wanted ? static_cast<size_t>(n) : wanted;
    take(buffer.data(), use);
    // Bytes beyond this body belong to the next reply and stay in `pending`, which the caller
    // passes in again.
    pending.append(buffer.data() + use, static_cast<size_t>(n) - use);
  }
  return right ? static_cast<long>(length) : -1;
}

// HTTP/1.1 keeps the connection open unless told otherwise. BareSmall relies on this when it sends
// all its requests over one socket.
std::string Request(const char* path) {
  return std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

double BareBig() {
  TestSocket s = TestSocket::Connect(g_port);
  std::string pending, buffer(65536, '\0');
  // The socket is already connected here, so the time covers the request and the reply.
  const auto start = Clock::now();
  s.SendAll(Request("/big"));
  const long n = ReadReply(s, pending, buffer);
  const double t = Seconds(start);
  return n == static_cast<long>(kBigBytes) ? kBigBytes / t : -1;
}

double BareSmall() {
  TestSocket s = TestSocket::Connect(g_port);
  s.SetNoDelay();
  std::string pending, buffer(65536, '\0');
  const std::string request = Request("/small");
  const auto start = Clock::now();
  for (int i = 0; i < kSmallGets; ++i) {
    s.SendAll(request);
    if (ReadReply(s, pending, buffer) != static_cast<long>(kSmallBytes)) return -1;
  }
  // Gives requests per second, while BareBig gives bytes per second; Compare needs both of its
  // functions to use the same unit.
  return kSmallGets / Seconds(start);
}

// What the transfer events of one object add up to. Nothing resets it between requests, so its
// user must compare `bytes` with the total of all of them.
struct Body {
  uint64_t bytes = 0;
  bool right = true;
};

int ZK_CALL CountBody(void* context, int id, int, int64_t* values, int* lengths) {
  // Other events, and transfer events whose first value is not 1, are passed over without touching
  // the body.
  if (id != ZK_HTTP_EVENT_TRANSFER || values[0] != 1) return 0;
  auto* body = static_cast<Body*>(context);
  // The fourth value carries the address of the data and the fourth length its size. The bytes are
  // looked at during the call, and no pointer to them is kept.
  const char* p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[3]));
  const size_t n = static_cast<size_t>(lengths[3]);
  for (size_t i = 0; i < n && body->right; i += 4096) body->right = p[i] == 'z';
  body->bytes += n;
  return 0;
}

// Runs a method with one string argument, passed as its address. A temporary such as Url("/big")
// lives until the full expression ends and so outlasts the call.
int Do(zk_object* o, int id, const std::string& text) {
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())), 0};
  int lengths[3] = {0, 0, 0};
  return HTTP_Do(o, id, 1, values, lengths);
}

// A component object; `tuned` sets KeepAlive and MaxLineLength 65536.
zk_object* NewHttp(Body* body, bool tuned) {
  // The object holds the address of `body` as its event context, so the body must outlive it. The
  // callers declare it first and destroy the object before they return.
  zk_object* o = HTTP_Create(CountBody, body);
  HTTP_Set(o, ZK_HTTP_PROP_TIMEOUT, 0, 30, 0);
  if (tuned) {
    Do(o, ZK_HTTP_METHOD_CONFIG, "KeepAlive=true");
    Do(o, ZK_HTTP_METHOD_CONFIG, "MaxLineLength=65536");
  }
  return o;
}

double OursBig(bool tuned) {
  Body body;
  zk_object* o = NewHttp(&body, tuned);
  const auto start = Clock::now();
  const int rc = Do(o, ZK_HTTP_METHOD_GET, Url("/big"));
  const double t = Seconds(start);
  HTTP_Destroy(o);
  // A run counts only if the call returned 0, the sampled bytes were right and exactly 256 MiB
  // arrived.
  return rc == 0 && body.right && body.bytes == kBigBytes ? kBigBytes / t : -1;
}

// `after_big`: the object first downloads 256 MiB, untimed; what that transfer leaves behind
// must cost the later requests nothing.
double OursSmall(bool tuned, bool after_big = false) {
  Body body;
  zk_object* o = NewHttp(&body, tuned);
  if (after_big) {
    if (Do(o, ZK_HTTP_METHOD_GET, Url("/big")) != 0 || !body.right || body.bytes != kBigBytes) {
      HTTP_Destroy(o);
      return -1;
    }
    // Clears the count of the large body, since the check at the end expects only the small ones:
    // 2000 times 1024, which is 2,048,000 bytes.
    body.bytes = 0;
  }
  const std::string url = Url("/small");
  const auto start = Clock::now();
  for (int i = 0; i < kSmallGets; ++i) {
    // A failed request is noted in `right` instead of returning, so the object is still destroyed
    // in one place below.
    if (Do(o, ZK_HTTP_METHOD_GET, url) != 0) body.right = false;
  }
  const double t = Seconds(start);
  HTTP_Destroy(o);
  return body.right && body.bytes == kSmallBytes * kSmallGets ? kSmallGets / t : -1;
}
// Compare takes plain functions without arguments, so each combination of settings gets a small
// wrapper.
double OursBigTuned() { return OursBig(true); }
double OursBigDefault() { return OursBig(false); }
double OursSmallTuned() { return OursSmall(true); }
double OursSmallDefault() { return OursSmall(false); }
double OursSmallAfterBig() { return OursSmall(true, true); }

#ifdef _WIN32
// The same downloads through WinHTTP, with its own keep-alive.
double WinHttpGets(const wchar_t* path, int count, size_t size) {
  HINTERNET session = WinHttpOpen(L"bench", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
  HINTERNET connection = WinHttpConnect(session, L"127.0.0.1", g_port, 0);
  std::string buffer(65536, '\0');
  // With no connection the loop does not run, and the result is -1.
  bool right = connection != nullptr;
  const auto start = Clock::now();
  for (int i = 0; i < count && right; ++i) {
    HINTERNET request = WinHttpOpenRequest(connection, L"GET", path, nullptr, WINHTTP_NO_REFERER,
                                           WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
    // Each step runs only if the one before it succeeded. The session was opened with no flags,
    // which makes these calls block until they are done.
    right = request &&
            WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                               0, 0, 0) &&
            WinHttpReceiveResponse(request, nullptr);
    size_t got = 0;
    // A successful read of 0 bytes is the end of the body. A failed read also leaves the loop, and
    // the comparison of `got` with the size then catches a body cut short.
    for (DWORD n = 0; right && WinHttpReadData(request, buffer.data(), 65536, &n) && n > 0;) {
      right = buffer[0] == 'z';
      got += n;
    }
    right = right && got == size;
    if (request) WinHttpCloseHandle(request);
  }
  const double t = Seconds(start);
  if (connection) WinHttpCloseHandle(connection);
  WinHttpCloseHandle(session);
  // One request is reported as bytes per second and several as requests per second, to match
  // BareBig and BareSmall.
  return right ? (count == 1 ? size / t : count / t) : -1;
}
double WinHttpBig() { return WinHttpGets(L"/big", 1, kBigBytes); }
double WinHttpSmall() { return WinHttpGets(L"/small", kSmallGets, kSmallBytes); }

#endif

bool Report(const char* what, double reference, double measured, const char* unit, double scale) {
  // Catches the -1 of a failed run and also keeps a zero reference out of the division below.
  if (reference <= 0 || measured <= 0) {
    std::printf("%-40s FAILED: the data came back wrong\n", what);
    return false;
  }
  // The scale touches only the printed rates, 1e6 for MB/s and 1 for requests; the ratio does not
  // depend on it.
  std::printf("%-40s ratio %.2f  (bare socket %.1f %s, ours %.1f %s)\n", what, measured / reference,
              reference / scale, unit, measured / scale, unit);
  return true;
}

// Runs the reference and ours in turns, so that a busy machine slows both alike, and reports
// the best of each.
bool Compare(const char* what, double (*reference)(), double (*ours)(), const char* unit,
             double scale) {
  double best_reference = 0, best_ours = 0;
  for (int i = 0; i < kRuns; ++i) {
    const double r = reference(), o = ours();
    // Stops at the first failed run and lets Report print the failure, which its -1 arguments
    // bring about.
    if (r < 0 || o < 0) return Report(what, -1, -1, unit, scale);
    best_reference = std::max(best_reference, r);
    best_ours = std::max(best_ours, o);
  }
  return Report(what, best_reference, best_ours, unit, scale);
}

// 1 GiB to LocalFile: the growth of the peak working set, which must stay below 16 MiB.
bool LocalFileMemory(const char* folder) {
#ifdef _WIN32
  const std::string file = std::string("Z:") + folder + "/http-bench-download";  // host root
#else
  const std::string file = std::string(folder) + "/http-bench-download";
#endif
  Body body;
  zk_object* o = NewHttp(&body, true);
  HTTP_Set(o, ZK_HTTP_PROP_LOCAL_FILE, 0,
           static_cast<int64_t>(reinterpret_cast<intptr_t>(file.c_str())), 0);
  // Taken after the object is made, so the growth is that of the transfer alone.
  const double before = PeakMiB();
  const int rc = Do(o, ZK_HTTP_METHOD_GET, Url("/huge"));
  const double grown = PeakMiB() - before;
  HTTP_Destroy(o);
  FILE* f = std::fopen(file.c_str(), "rb");
  // Stays -1 when the file cannot be opened, so a missing file fails the size check.
  long long size = -1;
  if (f) {
    std::fseek(f, 0, SEEK_END);
    // 1 GiB is 1,073,741,824, which still fits the 32-bit long that ftell returns under Windows.
    size = static_cast<long long>(std::ftell(f));
    std::fclose(f);
  }
  // The file is removed whatever the outcome, once its size is known.
  std::remove(file.c_str());
  const bool right = rc == 0 && size == (1ll << 30);
  std::printf("%-40s %s: peak memory grew %.1f MiB (limit 16)\n", "1 GiB to LocalFile",
              right ? "ok" : "FAILED", grown);
  return right && grown < 16;
}

}  // namespace

// With the argument "small", only the 1 KiB GETs run (for profiling).
int main(int argc, char** argv) {
  const bool small_only = argc > 1 && std::strcmp(argv[1], "small") == 0;
  const char* port = std::getenv("ZENTRIK_BENCH_HTTP_PORT");
  const char* folder = std::getenv("ZENTRIK_BENCH_HTTP_TEMP");
  if (!port || !folder) {
    std::printf("run through scripts/bench, which starts nginx\n");
    return 1;
  }
  // Has to be set before the first Compare, because the measuring functions connect to this port.
  g_port = static_cast<uint16_t>(std::atoi(port));
  if (small_only)
    return Compare("1 KiB GETs, KeepAlive, MaxLineLength 65536", BareSmall, OursSmallTuned, "per s",
                   1)
               ? 0
               : 1;
  bool ok = true;
  // The call stands left of &&, so it runs even after an earlier failure, while `ok` once false
  // stays false. The same order is kept in the lines below.
  ok = Compare("256 MiB, KeepAlive, MaxLineLength 65536", BareBig, OursBigTuned, "MB/s", 1e6) && ok;
  ok = Compare("256 MiB, default settings", BareBig, OursBigDefault, "MB/s", 1e6) && ok;
  ok = Compare("1 KiB GETs, KeepAlive, MaxLineLength 65536", BareSmall, OursSmallTuned, "per s",
               1) &&
       ok;
  ok = Compare("1 KiB GETs, tuned, after 256 MiB", BareSmall, OursSmallAfterBig, "per s", 1) && ok;
  ok = Compare("1 KiB GETs, default settings", BareSmall, OursSmallDefault, "per s", 1) && ok;
#ifdef _WIN32
  ok = Compare("256 MiB, WinHTTP", BareBig, WinHttpBig, "MB/s", 1e6) && ok;
  ok = Compare("1 KiB GETs, WinHTTP", BareSmall, WinHttpSmall, "per s", 1) && ok;
#endif
  ok = LocalFileMemory(folder) && ok;
  return ok ? 0 : 1;
}
