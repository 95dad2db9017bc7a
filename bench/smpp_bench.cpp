// SMPP against a bare blocking client speaking the same PDUs on loopback: submissions on one
// bound connection, each awaiting its response. Prints the ratio (SMPP's rate / the bare
// client's); fails when a submission does not arrive as sent.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "support/test_socket.h"
#include "zentrik/smpp.h"

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;

// Both the number of submissions a run sends and the number the server must count, since Bare and
// Ours turn a run into a rate only when the two agree.
constexpr int kSubmits = 2000;
constexpr int kRuns = 3;
// SubmitBody writes the length of this text into a single byte, so it can't grow past 255
// characters.
constexpr char kText[] = "A short message.";
constexpr uint32_t kBindTransceiver = 0x09, kSubmitSm = 0x04, kUnbind = 0x06;

// Big-endian. The bytes go through unsigned char because a plain char may be signed, and the 0x80
// that opens a response's command would then spread its sign over the higher bits.
uint32_t Read32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{u[0]} << 24 | uint32_t{u[1]} << 16 | uint32_t{u[2]} << 8 | u[3];
}
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
// The header is four 32-bit fields: length, command, status (0, no error) and sequence. The length
// counts the header too, so an unbind with an empty body says 16 and a submission with a 47-byte
// body says 63.
std::string Pdu(uint32_t command, uint32_t sequence, const std::string& body) {
  std::string out;
  Put32(out, static_cast<uint32_t>(16 + body.size()));
  Put32(out, command);
  Put32(out, 0);
  Put32(out, sequence);
  return out + body;
}

// Reads whole PDUs from `s`, calling `take(command, sequence, body)` for each; false at the end.
template <class Take>
bool ReadPdus(const TestSocket& s, std::string& pending, Take&& take) {
  char buf[8192];
  // One Receive a call: it may complete several PDUs or none, and the result is true either way.
  // Callers therefore loop on their own condition, and `pending` must live across the calls
  // because it keeps the start of an unfinished PDU.
  const long n = s.Receive(buf, sizeof buf);
  if (n <= 0) return false;
  pending.append(buf, static_cast<size_t>(n));
  // The size test comes first so that Read32 has its bytes to read. With 20 bytes of a 63-byte PDU
  // pending, the loop stops and leaves them for the next call.
  while (pending.size() >= 16 && pending.size() >= Read32(pending.data())) {
    const uint32_t length = Read32(pending.data());
    take(Read32(pending.data() + 4), Read32(pending.data() + 12), pending.substr(16, length - 16));
    pending.erase(0, length);
  }
  return true;
}

// A centre for one connection: answers binds, submissions and the unbind; counts the
// submissions that hold the text.
std::thread Serve(TestSocket& listener, int* accepted) {
  // The thread holds the listener by reference and `accepted` by pointer, so both must outlive it:
  // callers join before they return, and read the count only after the join.
  return std::thread([&listener, accepted] {
    TestSocket c = listener.Accept();
    c.SetNoDelay();
    std::string pending;
    bool open = true;
    int next_id = 0;
    while (open &&
           ReadPdus(c, pending, [&](uint32_t command, uint32_t sequence, const std::string& body) {
             if (command == kSubmitSm) {
               if (body.find(kText) != std::string::npos) ++*accepted;
               // A response is the command with its top bit set, under the request's sequence
               // number. The body is the message id as a C string, "m1" and a zero byte for the
               // first submission.
               c.SendAll(
                   Pdu(0x80000000 | command, sequence, "m" + std::to_string(++next_id) + '\0'));
             } else if (command == kBindTransceiver) {
               // The explicit length 7 keeps the closing zero byte, at which the constructor
               // without a length would stop.
               c.SendAll(Pdu(0x80000000 | command, sequence, std::string("centre\0", 7)));
             } else {
               // Other commands get an empty response too, but only an unbind ends the loop and
               // with it the thread.
               c.SendAll(Pdu(0x80000000 | command, sequence, {}));
               open = command != kUnbind;
             }
           })) {
    }
  });
}

// The body of a submit_sm from 5550001 to 5550100 with the text.
std::string SubmitBody() {
  std::string body;
  body += '\0';                    // service_type
  body += std::string("\0\0", 2);  // source ton, npi
  body += std::string("5550001") + '\0';
  body += std::string("\0\0", 2);
  body += std::string("5550100") + '\0';
  body += std::string("\0\0\0", 3);    // esm_class, protocol_id, priority_flag
  body += std::string("\0\0", 2);      // schedule, validity
  body += std::string("\0\0\0\0", 4);  // registered, replace, data_coding, default id
  // sizeof counts the terminator, so 17 - 1 = 16 is the length byte for the 16 characters that
  // follow it.
  body += static_cast<char>(sizeof kText - 1);
  return body + kText;
}

double Bare() {
  TestSocket listener = TestSocket::Listen();
  int accepted = 0;
  std::thread server = Serve(listener, &accepted);
  TestSocket c = TestSocket::Connect(listener.port());
  c.SetNoDelay();
  std::string pending;
  uint32_t sequence = 1;
  int answered = 0;
  // Waits until `answered` reaches `wanted`, counting PDUs without looking at their contents. It
  // also returns when the connection ends, and reports nothing then: the server's count shows the
  // loss at the end.
  auto await = [&](int wanted) {
    while (answered < wanted &&
           ReadPdus(c, pending, [&](uint32_t, uint32_t, const std::string&) { ++answered; })) {
    }
  };
  // 20 bytes: the name and its zero (8), the password and its zero (7), an empty system type (1),
  // the interface version (1) and three zero bytes for the address fields.
  c.SendAll(Pdu(kBindTransceiver, sequence++, std::string("zentrik\0secret\0\0\x34\0\0\0", 20)));
  await(1);
  const std::string body = SubmitBody();
  // The bind is answered before the clock starts and the unbind is sent after it stops, so the
  // rate covers submissions alone.
  const auto start = Clock::now();
  for (int i = 0; i < kSubmits; ++i) {
    c.SendAll(Pdu(kSubmitSm, sequence++, body));
    // Just one submission is in flight at a time, so the rate measures round trips, not how fast a
    // pipeline fills.
    await(answered + 1);
  }
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  c.SendAll(Pdu(kUnbind, sequence++, {}));
  await(answered + 1);
  server.join();
  return accepted == kSubmits ? kSubmits / s : -1;
}

int64_t Arg(const char* text) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(text)); }

double Ours() {
  TestSocket listener = TestSocket::Listen();
  int accepted = 0;
  std::thread server = Serve(listener, &accepted);
  zk_object* o = SMPP_Create(nullptr, nullptr);
  SMPP_Set(o, ZK_SMPP_PROP_REMOTE_HOST, 0, Arg("127.0.0.1"), 0);
  SMPP_Set(o, ZK_SMPP_PROP_REMOTE_PORT, 0, listener.port(), 0);
  SMPP_Set(o, ZK_SMPP_PROP_SMPP_VERSION, 0, 1, 0);
  SMPP_Set(o, ZK_SMPP_PROP_SENDER_ADDRESS, 0, Arg("5550001"), 0);
  int64_t bind[2] = {Arg("zentrik"), Arg("secret")};
  int lengths[3] = {0, 0, 0};
  bool right = SMPP_Do(o, ZK_SMPP_METHOD_CONNECT, 2, bind, lengths) == 0;
  int64_t recipient[2] = {0, Arg("5550100")};
  // `right` short-circuits: after a failed connect no recipient is added and the loop below sends
  // nothing.
  right = right && SMPP_Do(o, ZK_SMPP_METHOD_ADD_RECIPIENT, 2, recipient, lengths) == 0;
  const auto start = Clock::now();
  for (int i = 0; i < kSubmits && right; ++i) {
    int64_t send[2] = {Arg(kText), 0};
    right = SMPP_Do(o, ZK_SMPP_METHOD_SEND_MESSAGE, 2, send, lengths) == 0;
  }
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  // Must come before the join, because the server thread leaves its loop only on an unbind or when
  // the connection ends.
  SMPP_Do(o, ZK_SMPP_METHOD_DISCONNECT, 0, nullptr, nullptr);
  SMPP_Destroy(o);
  server.join();
  return right && accepted == kSubmits ? kSubmits / s : -1;
}

}  // namespace

int main() {
  double best_bare = 0, best_ours = 0;
  for (int i = 0; i < kRuns; ++i) {
    // The two sides take turns, each on a new listener and connection, so a slow spell of the
    // machine is less likely to hit just one of them. Any failed run fails the whole benchmark.
    const double b = Bare(), o = Ours();
    if (b < 0 || o < 0) {
      std::printf("submissions                  FAILED: a submission came back wrong\n");
      return 1;
    }
    if (b > best_bare) best_bare = b;
    if (o > best_ours) best_ours = o;
  }
  std::printf(
      "submissions                  ratio %.2f  (bare client %.0f per s, SMPP %.0f per s)\n",
      best_ours / best_bare, best_bare, best_ours);
  return 0;
}
