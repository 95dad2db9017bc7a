#include "dialogue.h"

#include "support/test_datagram.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace zentrik::test::dialogue {
namespace {

bool ReadByte(TestSocket& s, std::string& got) {
  char c = 0;
  if (s.Receive(&c, 1) != 1) return false;
  got.push_back(c);
  return true;
}

// Reads whatever the client still sends until it closes (or resets) the connection.
void Drain(TestSocket& s) {
  char buffer[4096];
  while (s.Receive(buffer, sizeof buffer) > 0) {
  }
}

// Ends the connection the way a server that goes away does: an orderly close, then drains
// (so that no unread byte turns the close into a reset).
void Cut(TestSocket& s) {
  s.ShutdownSend();
  Drain(s);
}

// Builds the server's script with at most `budget` bytes sent.
void BuildPeer(const std::vector<Step>& steps, size_t budget, ScriptedPeer& peer,
               const std::shared_ptr<TestSocket>& data, uint16_t back_port,
               const std::shared_ptr<std::string>& mismatch) {
  size_t left = budget;
  // The connection back that kConnectBack holds, and the last line kLine read.
  auto held = std::make_shared<TestSocket>();
  auto line_seen = std::make_shared<std::string>();
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Kind::kSend:
      case Step::Kind::kFlood: {
        const bool cut = step.bytes.size() > left;
        const std::string bytes = cut ? step.bytes.substr(0, left) : step.bytes;
        left -= bytes.size();
        if (step.kind == Step::Kind::kSend) {
          if (!bytes.empty()) peer.Send(bytes);
        } else {
          // A client that stops reading at its bound may reset the connection before the
          // last byte is buffered or after, as the timing falls: the write's result says
          // nothing about the client.
          peer.Do([bytes](TestSocket& s) { s.SendAll(bytes); });
        }
        if (cut) {
          peer.Do(Cut);
          return;
        }
        break;
      }
      case Step::Kind::kConnectBack:
        peer.Do([held, line_seen](TestSocket&) {
          int n[6] = {};
          if (std::sscanf(line_seen->c_str(), "PORT %d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3],
                          &n[4], &n[5]) == 6)
            *held = TestSocket::Connect(static_cast<uint16_t>(n[4] * 256 + n[5]));
        });
        break;
      case Step::Kind::kBack:
      case Step::Kind::kBackSend:
      case Step::Kind::kDataReset:
      case Step::Kind::kData: {
        const bool cut = step.bytes.size() > left;
        const std::string bytes = cut ? step.bytes.substr(0, left) : step.bytes;
        left -= bytes.size();
        if (step.kind == Step::Kind::kBackSend) {
          peer.Do([held, bytes](TestSocket&) {
            if (held->valid() && !bytes.empty()) held->SendAll(bytes);
            held->Close();
          });
        } else if (step.kind == Step::Kind::kBack) {
          peer.Do([back_port, bytes](TestSocket&) {
            TestSocket b = TestSocket::Connect(back_port);
            if (b.valid() && !bytes.empty()) b.SendAll(bytes);
          });
        } else {
          const bool reset = step.kind == Step::Kind::kDataReset && !cut;
          peer.Do([data, bytes, reset](TestSocket&) {
            TestSocket d = data->Accept(20000);
            if (d.valid() && !bytes.empty()) d.SendAll(bytes);
            if (reset) d.Abort();
          });
        }
        if (cut) {
          peer.Do(Cut);
          return;
        }
        break;
      }
      case Step::Kind::kExpect:
        if (step.bytes.find('\n') + 1 == step.bytes.size()) {
          // One line: a client that sends another line instead fails the script at once,
          // where waiting for the expected count of bytes could wait for ever.
          peer.Do([expected = step.bytes, mismatch](TestSocket& s) {
            std::string got;
            while (ReadByte(s, got) && got.back() != '\n') {
            }
            if (got == expected) return;
            *mismatch += "expected \"" + expected + "\", got \"" + got + "\"; ";
            s.Close();
          });
        } else {
          peer.Expect(step.bytes);
        }
        break;
      case Step::Kind::kLine:
        peer.Do([line_seen](TestSocket& s) {
          std::string got;
          while (ReadByte(s, got) && got.back() != '\n') {
          }
          *line_seen = got;
        });
        break;
      case Step::Kind::kUntil:
        peer.Do([marker = step.bytes](TestSocket& s) {
          std::string got;
          while (ReadByte(s, got)) {
            if (got.size() >= marker.size() &&
                got.compare(got.size() - marker.size(), marker.size(), marker) == 0)
              break;
          }
        });
        break;
      case Step::Kind::kRequest:
        peer.Do([](TestSocket& s) {
          std::string got;
          while (got.find("\r\n\r\n") == std::string::npos && ReadByte(s, got)) {
          }
          const size_t at = got.find("\r\nContent-Length: ");
          const size_t length = at == std::string::npos ? 0 : std::stoul(got.substr(at + 18));
          const size_t end = got.size() + length;
          while (got.size() < end && ReadByte(s, got)) {
          }
        });
        break;
      case Step::Kind::kExpectClose:
        peer.ExpectClose();
        break;
      case Step::Kind::kClose:
        peer.Do(Cut);
        break;
      case Step::Kind::kHold:
        peer.Do(Drain);
        break;
      case Step::Kind::kDone:
        break;
    }
  }
}

std::string Show(const Event& e) {
  std::string out = std::to_string(e.id);
  for (size_t i = 0; i < e.numbers.size(); ++i)
    out += " [" + (e.texts[i].empty() ? std::to_string(e.numbers[i]) : e.texts[i]) + "]";
  return out;
}

// Strips the IP header from a message a raw socket read: true when what is left is an ICMP
// message of the given type.
bool TakeIcmpRequest(std::string& packet, int type) {
  if (packet.empty()) return false;
  const size_t header = static_cast<size_t>(packet[0] & 0x0F) * 4;
  if (packet.size() <= header) return false;
  packet.erase(0, header);
  return static_cast<uint8_t>(packet[0]) == type;
}

// Wakes a listener that may still wait for a connection the client never made.
void Poke(uint16_t port) { TestSocket::Connect(port); }

// A port for the client to listen on. The system gives the ports of its connects and of
// listeners at port 0 from 32768 on, so one of those could take a port it had handed out
// once its first socket closed: this one is below that range, and free now (in use by no
// socket, nor still held by a closed connection).
uint16_t PortForTheClient() {
  constexpr uint16_t kFirst = 20000;
  constexpr uint16_t kLast = 32000;
  static uint16_t next = kFirst;
  for (int tries = kLast - kFirst; tries > 0; --tries) {
    const uint16_t port = next;
    next = next == kLast ? kFirst : static_cast<uint16_t>(next + 1);
    if (TestSocket::Bound(port).valid()) return port;
  }
  return TestSocket::Listen().port();
}

}  // namespace

namespace {
size_t Length(const Dialogue& d, bool up_to_done) {
  if (!d.script && !d.datagram_answer) return 0;  // the system answers
  if (d.datagram_answer) {
    size_t n = 0;
    if (up_to_done && d.datagram_complete_from != SIZE_MAX) return d.datagram_complete_from;
    for (const std::string& r : d.datagram_answer(std::string(12, '\0'))) n += r.size();
    return n;
  }
  Context ctx;
  ctx.port = 1;
  ctx.data_port = 1;
  size_t n = 0;
  for (const Step& s : d.script(ctx)) {
    if (up_to_done && s.kind == Step::Kind::kDone) break;
    if (s.kind == Step::Kind::kSend || s.kind == Step::Kind::kFlood ||
        s.kind == Step::Kind::kData || s.kind == Step::Kind::kDataReset ||
        s.kind == Step::Kind::kBack || s.kind == Step::Kind::kBackSend)
      n += s.bytes.size();
  }
  return n;
}
}  // namespace

size_t ServerLength(const Dialogue& d) { return Length(d, false); }
size_t CompleteFrom(const Dialogue& d) { return Length(d, true); }

std::vector<size_t> CutPoints(const Dialogue& d, size_t stride) {
  std::vector<size_t> points;
  if (d.datagram_answer && d.datagram_cut_is_loss) {
    size_t at = 0;
    for (const std::string& r : d.datagram_answer(std::string(12, '\0'))) {
      points.push_back(at);
      at += r.size();
    }
    return points;
  }
  // A datagram server has no close to cut with: an empty answer is no answer, which only
  // the time-out ends.
  const size_t total = ServerLength(d);
  for (size_t n = d.datagram_answer ? d.datagram_ignored_below : 0; n < total;
       n += (n + stride < total ? stride : 1))
    points.push_back(n);
  return points;
}

namespace {

// Runs the row's calls on a new object, the server being ready at ctx.port.
void RunCalls(const Dialogue& d, const Context& ctx, const EventHook& hook, bool trace,
              const std::function<void()>& arm, const std::function<void()>& disarm, Outcome& out) {
  ComponentHarness h(d.entry, d.text_args);
  d.setup(h, ctx);
  size_t current_call = 0;
  bool work_done = false;
  h.OnEvent([&](const Event& e) {
    const int index = out.events++;
    out.event_calls.push_back(current_call);
    if (d.work_done && d.work_done(e)) work_done = true;
    if (d.on_event) d.on_event(h, e);
    if (trace) std::fprintf(stderr, "  event %d: %s\n", index, Show(e).c_str());
    if (hook) hook(h, e, index, work_done || current_call >= d.goodbye_call);
  });
  const auto start = std::chrono::steady_clock::now();
  if (arm) arm();
  out.failed_call = d.calls.size();
  for (size_t i = 0; i < d.calls.size() && h.alive(); ++i) {
    current_call = i;
    const int code = d.calls[i](h, ctx);
    if (code != 0) {
      out.code = code;
      out.failed_call = i;
      if (h.alive()) out.error = h.LastError();
      break;
    }
  }
  if (disarm) disarm();
  out.milliseconds = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count());
  h.Destroy();
  out.events_after_destroy = h.events_after_destroy();
}

}  // namespace

Outcome Replay(const Dialogue& d, size_t budget, const EventHook& hook, bool trace,
               const std::function<void()>& arm, const std::function<void()>& disarm) {
  Outcome out;
  Context ctx;
  ctx.file = "dialogue_" + d.name + ".tmp";
  if (!d.script && !d.datagram_answer) {
    RunCalls(d, ctx, hook, trace, arm, disarm, out);
  } else if (d.datagram_answer) {
    // The server runs on a thread of its own, as the stream rows' peer does, so that nothing
    // it allocates counts as the component's.
    std::unique_ptr<TestDatagram> socket =
        d.raw_icmp ? std::make_unique<TestDatagram>(TestDatagram::RawIcmp{})
                   : std::make_unique<TestDatagram>();
    TestDatagram& server = *socket;
    std::atomic<bool> stop{false};
    std::thread answering([&] {
      std::string request;
      uint16_t from = 0;
      // A raw socket sees every ICMP message: the request is the first of its type.
      while (!stop && !(server.Receive(&request, &from, 50) &&
                        (!d.raw_icmp || TakeIcmpRequest(request, d.icmp_request_type)))) {
      }
      if (stop) return;
      size_t left = budget;
      for (const std::string& r : d.datagram_answer(request)) {
        if (d.datagram_cut_is_loss && r.size() > left) break;
        const std::string reply = r.substr(0, std::min(left, r.size()));
        server.SendTo(from, reply);
        left -= reply.size();
        if (reply.size() < r.size()) break;
      }
    });
    ctx.port = server.port();
    RunCalls(d, ctx, hook, trace, arm, disarm, out);
    stop = true;
    answering.join();
  } else {
    auto data = std::make_shared<TestSocket>(TestSocket::Listen());
    ctx.data_port = data->port();
    ScriptedPeer peer;
    auto mismatch = std::make_shared<std::string>();
    // A port nothing listens on until the client does.
    ctx.back_port = PortForTheClient();
    BuildPeer(d.script(ctx), budget, peer, data, ctx.back_port, mismatch);
    peer.Start();
    ctx.port = peer.port();
    RunCalls(d, ctx, hook, trace, arm, disarm, out);
    Poke(ctx.port);
    Poke(ctx.data_port);
    out.peer = peer.Finish();
    out.peer += *mismatch;
  }
  std::remove(ctx.file.c_str());
  return out;
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int PumpUntilEvent(ComponentHarness& h, int do_events, int id) {
  // Bounded well inside the time-out: each DoEvents waits at most a select wait.
  const bool seen = h.PumpUntil([&] { return h.Count(id) > 0; }, [&] { h.Call(do_events); },
                                kTimeoutSeconds * 1000 / 20);
  if (!h.alive()) return kObjectGone;
  return seen ? 0 : kWrongResult;
}

int WaitForDatagram(ComponentHarness& h, int do_events, int id) {
  return WaitForDatagram(h, do_events, [id](const Event& e) { return e.id == id; });
}

int WaitForDatagram(ComponentHarness& h, int do_events,
                    const std::function<bool(const Event&)>& wanted) {
  const auto seen = [&] { return std::any_of(h.events().begin(), h.events().end(), wanted); };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (h.alive() && !seen() && std::chrono::steady_clock::now() < end) {
    h.Call(do_events);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!h.alive()) return kObjectGone;
  return seen() ? 0 : 1;
}

std::string IcmpMessage(int type, int code, const std::string& data) {
  std::string m{static_cast<char>(type), static_cast<char>(code), 0, 0};
  m += data;
  uint32_t sum = 0;
  for (size_t i = 0; i < m.size(); i += 2) {
    const uint32_t high = static_cast<uint8_t>(m[i]);
    const uint32_t low = i + 1 < m.size() ? static_cast<uint8_t>(m[i + 1]) : 0;
    sum += (high << 8) | low;
  }
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  const uint16_t checksum = static_cast<uint16_t>(~sum);
  m[2] = static_cast<char>(checksum >> 8);
  m[3] = static_cast<char>(checksum & 0xFF);
  return m;
}

bool RawIcmpAllowed() {
  static const bool allowed = TestDatagram(TestDatagram::RawIcmp{}).valid();
  return allowed;
}

std::vector<Dialogue> AllDialogues() {
  std::vector<Dialogue> all;
  for (auto family : {TransportDialogues, MailDialogues, TransferDialogues, MessagingDialogues,
                      NetServiceDialogues, WebDialogues})
    for (Dialogue& d : family()) all.push_back(std::move(d));
  return all;
}

}  // namespace zentrik::test::dialogue
