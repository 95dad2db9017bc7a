// Listing replies of growing size through the public headers: a REST reply of a JSON array of
// 100,000 elements and of an XML list of 100,000 elements, and a SOAP reply of 100,000 output
// parameters, each against one of 10,000. A run fetches or evaluates the reply and reads every
// element's text; the work per element must stay constant, so a ratio above 15 fails.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench_timing.h"
#include "support/test_socket.h"
#include "zentrik/rest.h"
#include "zentrik/soap.h"

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
// At constant work per element, ten times the elements take about 10 times as long, while
// quadratic work would take about 100 times; 15 tells the two apart and leaves room for timing
// noise.
constexpr double kLimit = 15.0;
constexpr int kRuns = 5;

// Only the address travels in the integer, so the string behind it must stay alive while the call
// uses it.
int64_t Arg(const char* text) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(text)); }
// The text differs for each index, so an element returned at the wrong position fails the
// comparison.
std::string Value(int i) { return "v" + std::to_string(i); }

std::string JsonArray(int n) {
  std::string out = "{\"items\": [";
  for (int i = 0; i < n; ++i) out += (i ? ", \"" : "\"") + Value(i) + "\"";
  return out + "]}";
}
std::string XmlList(int n) {
  std::string out = "<items>";
  for (int i = 0; i < n; ++i) out += "<i>" + Value(i) + "</i>";
  return out + "</items>";
}
std::string SoapReply(int n) {
  std::string out = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R>";
  for (int i = 0; i < n; ++i) out += "<p>" + Value(i) + "</p>";
  return out + "</R></s:Body></s:Envelope>";
}

// Seconds to fetch `body` and read the text of its n elements; -1 when one came back wrong.
double TimeRest(const std::string& type, const std::string& body, const char* path, int n,
                bool quoted) {
  // Listening starts before the thread and the client, so the port is known for the URL and an
  // early connection waits for Accept.
  TestSocket listener = TestSocket::Listen();
  const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: " + type +
                            "\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
  // The lambda refers to locals of this function, so the thread must be joined before they go out
  // of scope.
  std::thread server([&] {
    TestSocket c = listener.Accept();
    std::string head;
    char ch;
    while (head.find("\r\n\r\n") == std::string::npos && c.Receive(&ch, 1) == 1) head += ch;
    c.SendAll(reply);
    // Sending ends here, but the socket stays open and is drained until the client closes; closing
    // at once with unread input could reset the connection and cut off the reply.
    c.ShutdownSend();
    while (c.Receive(&ch, 1) > 0) {
    }
  });
  zk_object* o = REST_Create(nullptr, nullptr);
  REST_Set(o, ZK_REST_PROP_TIMEOUT, 0, 60, 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(listener.port()) + "/";
  int64_t args[] = {Arg(url.c_str())};
  // The clock starts after the reply, the thread and the object exist, so only the fetch and the
  // reads count.
  const Clock::time_point start = Clock::now();
  // Each step runs only if the one before it succeeded: the path selects the list whose children
  // are then counted, and the count must match before any child is read.
  bool right = REST_Do(o, ZK_REST_METHOD_GET, 1, args, nullptr) == 0 &&
               REST_Set(o, ZK_REST_PROP_X_PATH, 0, Arg(path), 0) == 0 &&
               REST_Get(o, ZK_REST_PROP_X_CHILD_COUNT, 0, nullptr) == n;
  for (int i = 0; right && i < n; ++i) {
    const auto text = reinterpret_cast<const char*>(
        static_cast<intptr_t>(REST_Get(o, ZK_REST_PROP_X_CHILD_TEXT, i, nullptr)));
    // JSON strings are expected with their quotes and XML text without: element 7 is "v7" with
    // quote marks in the one and plain v7 in the other. The null test must come first, as
    // comparing a null pointer with a string is undefined.
    right = text != nullptr && text == (quoted ? "\"" + Value(i) + "\"" : Value(i));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Destroying the client before the join lets the server's drain loop see the connection end; in
  // the other order the join could wait forever.
  REST_Destroy(o);
  server.join();
  return right ? seconds : -1;
}

// No server is involved: the packet is handed over in memory and evaluated, so this times parsing
// and parameter access alone. It returns seconds, or -1 when a call fails or a value differs.
double TimeSoap(const std::string& packet, int n) {
  zk_object* o = SOAP_Create(nullptr, nullptr);
  const Clock::time_point start = Clock::now();
  bool right = SOAP_Set(o, ZK_SOAP_PROP_SOAP_PACKET, 0, Arg(packet.c_str()), 0) == 0 &&
               SOAP_Do(o, ZK_SOAP_METHOD_EVAL_PACKET, 0, nullptr, nullptr) == 0 &&
               SOAP_Get(o, ZK_SOAP_PROP_PARAM_COUNT, 0, nullptr) == n;
  for (int i = 0; right && i < n; ++i) {
    const auto text = reinterpret_cast<const char*>(
        static_cast<intptr_t>(SOAP_Get(o, ZK_SOAP_PROP_PARAM_VALUE, i, nullptr)));
    right = text != nullptr && text == Value(i);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  SOAP_Destroy(o);
  return right ? seconds : -1;
}

}  // namespace

int main() {
  using zentrik::bench::BestTime;
  using zentrik::bench::ReportGrowth;
  const auto rest = [](const char* type, const std::string& body, const char* path, int n,
                       bool quoted) {
    // Each run makes its own listener, thread and object, so no run profits from an earlier one.
    return BestTime([&] { return TimeRest(type, body, path, n, quoted); }, kRuns);
  };
  const auto soap = [](const std::string& packet, int n) {
    return BestTime([&] { return TimeSoap(packet, n); }, kRuns);
  };
  bool ok = ReportGrowth("REST JSON array of 100,000 / 10,000",
                         rest("application/json", JsonArray(kSmall), "/json/items", kSmall, true),
                         rest("application/json", JsonArray(kLarge), "/json/items", kLarge, true),
                         kSmall, kLarge, kLimit);
  // The call stands to the left of "&& ok" so that it still runs and reports after an earlier
  // failure.
  ok = ReportGrowth("REST XML list of 100,000 / 10,000",
                    rest("text/xml", XmlList(kSmall), "/items", kSmall, false),
                    rest("text/xml", XmlList(kLarge), "/items", kLarge, false), kSmall, kLarge,
                    kLimit) &&
       ok;
  ok = ReportGrowth("SOAP reply of 100,000 / 10,000 parameters", soap(SoapReply(kSmall), kSmall),
                    soap(SoapReply(kLarge), kLarge), kSmall, kLarge, kLimit) &&
       ok;
  return ok ? 0 : 1;
}
