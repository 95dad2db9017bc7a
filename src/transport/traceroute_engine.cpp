/*
 * Finds the routers on the way to a host by sending echo requests with a time-to-live of 1, 2, 3
 * and so on, one hop at a time. TraceTo runs the loop and ProbeHop sends and waits; during the
 * wait FireDataIn writes the answer's state, address and time into the hop table, which ends the
 * wait. An echo reply deactivates the engine, and that in turn ends TraceTo's loop. Name look-ups
 * run beside the trace and finish in WindowProc, so TraceTo may keep waiting for them after the
 * last hop.
 */
#include "transport/traceroute_engine.h"

#include <algorithm>
#include <cstring>

#include "framework/config_table.h"
#include "platform/clock.h"

namespace zentrik {

namespace {
constexpr uint32_t kIdentifierMask = 0xFFFFFF;
constexpr int kDefaultTimeout = 60;
}  // namespace

TraceRouteEngine::~TraceRouteEngine() { ResetHops(false); }

int TraceRouteEngine::Init() {
  if (!IcmpEngine::Init()) return 0;
  raw_source_mode_ = true;
  SetTimeout(kDefaultTimeout);
  identifier_ = 0;
  max_hops_ = 64;
  hop_timeout_ = 10;
  resolve_names_ = false;
  ResetHops(true);
  unit_ms_ = false;
  return 1;
}

void TraceRouteEngine::ResetHops(bool initial) {
  hop_count_ = 0;
  for (Hop& hop : hops_) {
    // The system may still write a cancelled look-up's answer: its area is set aside.
    if (!initial && hop.lookup) platform::CancelLookup(hop.lookup, std::move(hop.lookup_area));
    hop = Hop{};
  }
  host_names_.clear();
}

int TraceRouteEngine::EndTrace(int code) {
  const std::string text = last_error_text();
  SetActive(false);
  SetErrorText(text);
  return code;
}

bool TraceRouteEngine::ConsumeInterrupt() {
  if (!interrupt_pending()) return false;
  ClearInterrupt();
  set_interrupted(true);
  SetErrorText("Interrupted.");
  return true;
}

int TraceRouteEngine::InterruptTrace() {
  // Marked before deactivating, so that the running trace finds the interruption along with the
  // inactive state and returns kInterrupted, not the 0 of a finished trace.
  Interrupt();
  return SetActive(false);
}

int TraceRouteEngine::TraceTo(std::string_view host) {
  // Tested before the busy check, so that an empty host can stop a trace that is running.
  if (host.empty()) return SetActive(false);
  if (IsActive()) return Fail(kTraceBusy, "Busy performing current trace.");
  ResetHops(false);
  if (const int code = SetRemoteHost(host)) return EndTrace(code);
  message_code_ = 0;
  message_type_ = use_ipv6() ? kIcmpv6EchoRequest : kIcmpEchoRequest;
  ArmDeadline();
  if (const int code = SetActive(true)) return EndTrace(code);
  // Mixes the object's address with the clock so that traces are likely to get different
  // identifiers; only 24 bits fit in the payload.
  identifier_ = (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)) +
                 static_cast<uint32_t>(platform::TickCount64())) &
                kIdentifierMask;
  // The table has 255 entries, so the largest index is 254, sent with a time-to-live of 255.
  // SetMaxHops keeps the low byte only: 256 becomes 0 and so means 255.
  const int limit = max_hops_ ? max_hops_ : 255;
  hop_count_ = 0;
  for (int h = 0; h < limit; ++h) {
    if (!IsActive()) {
      if (ConsumeInterrupt()) return EndTrace(kInterrupted);
      break;
    }
    if (const int code = ProbeHop(static_cast<uint8_t>(h), BuildProbePayload(h, identifier_)))
      return EndTrace(code);
    hop_count_ = static_cast<uint8_t>(h + 1);
  }
  SetActive(false);
  if (!resolve_names_) return 0;
  while (LookupsOutstanding()) {
    if (!WaitStep()) return EndTrace(kInterrupted);
  }
  return 0;
}

int TraceRouteEngine::ProbeHop(uint8_t h, const std::string& payload) {
  // Library-mode answers carry no hop, so FireDataIn files them under this value.
  hop_count_ = h;
  Hop& hop = hops_[h];
  hop.time = 0;
  hop.send_time = platform::TickCount64();
  hop.state = HopState::kWaiting;
  hop.address = {};
  if (const int code = SetTimeToLive(h + 1)) return code;
  int code;
  while ((code = Send(payload)) == platform::kSockWouldBlock) {
    if (!WaitStep()) return kInterrupted;
  }
  if (code) return code;
  while (hop.state == HopState::kWaiting) {
    if (ConsumeInterrupt()) return kInterrupted;
    // Inactive without an interruption: the hop keeps its waiting state and is still reported,
    // with time 0 and a zero address.
    if (!IsActive()) break;
    if (HopExpired(hop, platform::TickCount64())) {
      hop.state = HopState::kTimedOut;
      break;
    }
    if (!WaitStep()) return kInterrupted;
  }
  if (hop.state == HopState::kTimedOut) {
    hop.address = {};
    hop.time = -1;
    FireError(kHopTimedOut, "Hop " + std::to_string(h) + " timed out.");
    if (destroying()) return kInterrupted;
  }
  ReportHop(h);
  return destroying() ? kInterrupted : 0;
}

void TraceRouteEngine::ReportHop(uint8_t h) {
  Hop& hop = hops_[h];
  // Added for every hop, resolved or not, so that an index in host_names_ matches the hop's;
  // WindowProc writes the name there.
  host_names_.emplace_back();
  std::string text;
  if (use_ipv6()) {
    platform::SocketAddress a = platform::SocketAddress::AnyIPv6();
    a.bytes = hop.address;
    text = platform::FormatNumeric(a);
  } else {
    uint32_t ipv4;
    std::memcpy(&ipv4, hop.address.data(), 4);
    // Zero marks a hop without an answer: its event text stays empty and no look-up starts. IPv6
    // hops are not looked up either.
    if (ipv4) text = platform::FormatIPv4(ipv4);
    if (resolve_names_ && ipv4) {
      hop.lookup_area = std::make_unique<char[]>(platform::kHostEntrySize);
      hop.lookup = platform::StartAddressLookup(window(), platform::kMsgHostLookup, ipv4,
                                                hop.lookup_area.get(), platform::kHostEntrySize);
      // A look-up that cannot start counts as done.
      hop.lookup_done = hop.lookup == 0;
    }
  }
  Raise(kTraceHop, {EventArg::Int(h), EventArg::Text(text), EventArg::Int(hop.time)});
}

bool TraceRouteEngine::LookupsOutstanding() const {
  for (const Hop& hop : hops_)
    if (hop.lookup && !hop.lookup_done) return true;
  return false;
}

int TraceRouteEngine::FireDataIn(int type, int, std::string_view data, bool,
                                 std::string_view source) {
  const auto answer = ParseTraceAnswer(static_cast<uint8_t>(type), AsBytes(data), identifier_,
                                       use_ipv6(), use_icmp_dll_);
  if (!answer) return 0;
  const uint8_t h = answer->hop.value_or(hop_count_);
  if (h >= kHopTable) return 0;
  Hop& hop = hops_[h];
  const uint64_t now = platform::TickCount64();
  // An IPv4 source fills 4 of the 16 bytes; clearing first keeps the other 12 zero.
  hop.address = {};
  std::memcpy(hop.address.data(), source.data(), std::min<size_t>(source.size(), 16));
  hop.time = static_cast<int>(now - hop.send_time);
  hop.state = answer->state;
  // A late answer counts as a time-out.
  if (HopExpired(hop, now)) {
    // With a limit of 10 seconds, an answer after 10000 ms still counts and one after 10001 ms
    // does not; a limit of 0 never expires.
    hop.time = -1;
    hop.address = {};
    hop.state = HopState::kTimedOut;
  }
  // Tested after the expiry check, so a late echo reply does not end the trace and the next hop is
  // still probed.
  if (hop.state == HopState::kReached) SetActive(false);
  return 0;
}

bool TraceRouteEngine::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (message != platform::kMsgHostLookup) return IcmpEngine::WindowProc(message, wparam, lparam);
  // Every started look-up is searched: one may complete inside its own Hop event, before
  // the hop is counted.
  for (size_t i = 0; i < kHopTable; ++i) {
    Hop& hop = hops_[i];
    if (!hop.lookup || hop.lookup != static_cast<platform::LookupTask>(wparam)) continue;
    // Winsock puts the error in the high word: 0x2AF90000 gives 11001, host not found.
    const int error = static_cast<int>((static_cast<uintptr_t>(lparam) >> 16) & 0xFFFF);
    std::string name;
    if (error) {
      SetErrorFromTable(error);
      name = "<" + last_error_text() + ">";
      ClearError();
    } else {
      name = platform::LookedUpName(hop.lookup_area.get());
    }
    hop.lookup_done = true;
    // Cleared before the event, so that a handler starting a new trace does not make ResetHops
    // cancel a look-up already complete.
    hop.lookup = 0;
    if (i < host_names_.size()) host_names_[i] = name;
    Raise(kTraceHopResolved,
          {EventArg::Int(static_cast<int>(i)), EventArg::Int(error), EventArg::Text(name)});
    return true;
  }
  // A look-up of an earlier trace, cancelled.
  platform::ForgetCancelledLookup(static_cast<platform::LookupTask>(wparam));
  return true;
}

// hop_count_ still equals h while hop h's own Hop event runs, so that hop passes this test only
// after ProbeHop has returned.
int TraceRouteEngine::CheckHopIndex(int index) {
  ClearError();
  if (index >= 0 && index < hop_count_) return 0;
  return Fail(kBadHopIndex, "Invalid hop index (out of range).");
}

std::string TraceRouteEngine::HopHostAddress(int index) {
  if (CheckHopIndex(index)) {
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  const Hop& hop = hops_[static_cast<size_t>(index)];
  // A timed-out hop has a zero address and gives an empty text, with no error set.
  if (hop.address == std::array<uint8_t, 16>{}) return {};
  if (use_ipv6()) {
    platform::SocketAddress a = platform::SocketAddress::AnyIPv6();
    a.bytes = hop.address;
    return platform::FormatNumeric(a);
  }
  uint32_t ipv4;
  std::memcpy(&ipv4, hop.address.data(), 4);
  return platform::FormatIPv4(ipv4);
}

std::string TraceRouteEngine::HopHostName(int index) {
  if (CheckHopIndex(index)) {
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  const size_t i = static_cast<size_t>(index);
  return i < host_names_.size() ? host_names_[i] : std::string();
}

int TraceRouteEngine::HopTime(int index) {
  if (CheckHopIndex(index)) {
    set_last_error_code(0);
    return 0;
  }
  return hops_[static_cast<size_t>(index)].time;
}

// Both names switch the one unit flag, which HopLimitMs reads at each check, so a change also
// affects a hop already waiting: 10 then means 10 ms instead of 10000.
struct TraceRouteSettings {
  using E = TraceRouteEngine;
  // The unit of HopTimeout; the trace's own Timeout stays in seconds.
  static int Unit(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return EngineBase::AnswerBool(a, e.unit_ms_);
    e.unit_ms_ = r.ValueIsTrue();
    return 0;
  }
  static inline const Setting<E> kTable[] = {
      {"HopTimeoutInMilliseconds", &Unit},
      {"TimeoutInMilliseconds", &Unit},
  };
};

int TraceRouteEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, TraceRouteSettings::kTable, request, answer,
                     [&] { return IcmpEngine::Config(request, answer); });
}

}  // namespace zentrik
