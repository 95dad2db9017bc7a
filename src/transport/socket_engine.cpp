#include "transport/socket_engine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "framework/config_table.h"
#include "framework/text/string_helpers.h"
#include "platform/clock.h"

namespace zentrik {

using platform::SocketAddress;

int ResolveHostIPv4(std::string_view host, uint32_t* address) {
  *address = 0;
  const std::string name(host);
  if (platform::ParseIPv4(name, address)) return 0;
  const int code = platform::ResolveIPv4(name, address);
  if (code != 0) *address = 0;
  return code == platform::kSockNotInitialised ? 0 : code;
}

SocketEngine::SocketEngine() = default;

SocketEngine::~SocketEngine() {
  if (!window_shared_) platform::DestroySocketWindow(window_);
  transcript_.Close();
}

int SocketEngine::Init() {
  timeout_ms_ = 0;
  deadline_ = 0;
  select_wait_ = 20;
  socket_ = platform::kNoSocket;
  in_buffer_size_ = out_buffer_size_ = 65536;
  milliseconds_ = false;
  local_ipv4_ = 0;
  local_ipv6_ = SocketAddress::AnyIPv6();
  use_ipv6_ = absolute_timeout_ = interrupt_pending_ = interrupted_ = false;
  in_dispatch_ = ignore_external_events_ = false;
  qos_traffic_type_ = 0;
  if (!window_) window_ = platform::CreateSocketWindow(this);
  return 1;
}

int SocketEngine::SetTimeout(int value) {
  // Seconds beyond what the millisecond count can hold wait as long as it can, rather than
  // overflowing into a short or negative time-out.
  const int64_t ms = milliseconds_ ? value : int64_t{value} * 1000;
  timeout_ms_ = static_cast<int>(
      std::clamp<int64_t>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  deadline_ = 0;
  return 0;
}

int SocketEngine::GetTimeout() const { return milliseconds_ ? timeout_ms_ : timeout_ms_ / 1000; }

uint64_t SocketEngine::ArmDeadline() {
  // 64-bit ticks: a deadline near the wrap of a 32-bit count must neither pass at once nor
  // never come.
  deadline_ = timeout_ms_ > 0 ? platform::TickCount64() + static_cast<uint64_t>(timeout_ms_) : 0;
  return deadline_;
}

bool SocketEngine::StopWait(std::string_view text) {
  SetErrorText(text);
  return false;
}

bool SocketEngine::WaitStep(unsigned wait_ms, platform::WindowHandle window) {
  // An object destroyed from one of its events ends every wait at once.
  if (destroying()) return false;
  if (interrupt_pending_) {
    interrupt_pending_ = false;
    interrupted_ = true;
    return StopWait("Interrupted.");
  }
  in_dispatch_ = true;
  const platform::PumpResult r = platform::PumpOneMessage();
  in_dispatch_ = false;
  queue_was_empty_ = r == platform::PumpResult::kEmpty;
  switch (r) {
    case platform::PumpResult::kQuit:
    case platform::PumpResult::kClosed:
      return false;
    case platform::PumpResult::kDispatched:
      if (!platform::WindowExists(window) || destroying()) return false;
      break;
    case platform::PumpResult::kEmpty:
      if (wait_ms) platform::WaitForInput(wait_ms);
      break;
  }
  if (interrupt_pending_) {
    interrupt_pending_ = false;
    interrupted_ = true;
    return StopWait("Interrupted.");
  }
  if (deadline_ && platform::TickCount64() > deadline_) return StopWait("Timeout.");
  return platform::WindowExists(window);
}

bool SocketEngine::DispatchQueued(int most) {
  for (int i = 0; i < most; ++i) {
    if (destroying() || !WaitStep(0, window_)) return false;
    if (queue_was_empty_) break;
  }
  return true;
}

void SocketEngine::OnDestroyRequested() {
  // Waits see destroying() and end; the socket stays until the destructor, but its
  // notifications no longer raise events.
  interrupt_pending_ = false;
}

bool SocketEngine::OnWindowMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
  // A dispatch from the queue is a call into the object: a Destroy from inside one of its
  // events must wait until this returns.
  CallScope scope(sink());
  if (destroying()) return true;
  return WindowProc(message, wparam, lparam);
}

bool SocketEngine::WindowProc(unsigned, uintptr_t, intptr_t) {
  return ignore_external_events_ && !in_dispatch_;
}

bool SocketEngine::PostToSelf(unsigned message, uintptr_t wparam, unsigned event) {
  return platform::PostToWindow(window_, message, wparam, static_cast<intptr_t>(event));
}

std::string SocketEngine::GetLocalHost() {
  if (local_ipv4_ == 0) {
    std::string name;
    if (const int code = platform::HostName(&name); code != 0) {
      SetErrorFromTable(code);
      return {};
    }
    return name.substr(0, 100);
  }
  if (use_ipv6_) return platform::FormatNumeric(local_ipv6_);
  return platform::FormatIPv4(local_ipv4_);
}

int SocketEngine::SetLocalHost(std::string_view text) {
  ClearError();
  if (text.empty()) {
    local_ipv4_ = 0;
    local_ipv6_ = SocketAddress::AnyIPv6();
    return 0;
  }
  platform::CancelBlockingCall();
  // Socket type 0 (any) for the local address.
  if (use_ipv6_) return ResolveIPv6(text, &local_ipv6_, 0, platform::SocketType::kRaw);
  return ResolveHostIPv4(text, &local_ipv4_);
}

int SocketEngine::ResolveIPv6(std::string_view host, SocketAddress* out, int flags,
                              platform::SocketType type) {
  if (host.empty()) {
    *out = SocketAddress::AnyIPv6();
    return 0;
  }
  std::string name(host);
  uint32_t scope_id = 0;
  if (const size_t percent = name.find('%'); percent != std::string::npos) {
    scope_id = static_cast<uint32_t>(ParseInt(std::string_view(name).substr(percent + 1)));
    name.resize(percent);
  }
  SocketAddress found;
  const int rc = platform::ResolveIPv6(name, flags, type, &found);
  if (rc == 0 && found.family == platform::AddressFamily::kIPv6) {
    *out = found;
    out->port = 0;
    if (scope_id) out->scope_id = scope_id;
  }
  return rc;
}

int SocketEngine::SetInBufferSize(int size) {
  ClearError();
  in_buffer_size_ = size;
  // 0 leaves the system's value; 65536 leaves the system's automatic tuning alone.
  if (size == 0 || size == 65536 || socket_ == platform::kNoSocket) return 0;
  return platform::SetIntOption(socket_, platform::SocketOption::kReceiveBuffer, size);
}

int SocketEngine::SetOutBufferSize(int size) {
  ClearError();
  out_buffer_size_ = size;
  if (size == 0 || size == 65536 || socket_ == platform::kNoSocket) return 0;
  return platform::SetIntOption(socket_, platform::SocketOption::kSendBuffer, size);
}

struct SocketEngineSettings {
  static int TimeoutInMilliseconds(SocketEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.milliseconds_ ? 1 : 0);
    // The number stays; its unit changes.
    const int current = e.GetTimeout();
    e.milliseconds_ = r.ValueIsTrue();
    e.deadline_ = 0;
    return e.SetTimeout(current);
  }
  static int WinsockStatus(SocketEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, platform::SocketStartupResult()) : 0;
  }
  static int WinsockVersion(SocketEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (!r.is_query) return 0;
    const uint16_t v = platform::SocketVersion();
    return e.AnswerText(a, std::to_string(v & 0xFF) + "." + std::to_string(v >> 8));
  }
  static int QosTrafficType(SocketEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.qos_traffic_type_);
    static constexpr std::array<const char*, 6> kNames = {
        "BestEffort", "Background", "ExcellentEffort", "AudioVideo", "Voice", "Control"};
    for (size_t i = 0; i < kNames.size(); ++i) {
      if (EqualsNoCase(r.value, kNames[i])) {
        e.qos_traffic_type_ = static_cast<int>(i);
        return 0;
      }
    }
    e.qos_traffic_type_ = ParseInt(r.value);
    return 0;
  }
  static int UseSystemSspi(SocketEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return EngineBase::AnswerBool(a, e.auth_.use_system_sspi);
    e.auth_.use_system_sspi = r.ValueIsTrue();
    return 0;
  }
  static int RecordToFile(SocketEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerText(a, e.transcript_.name());
    e.transcript_.set_name(r.value);
    return 0;
  }

  using S = SocketEngineSettings;
  static inline const Setting<SocketEngine> kTable[] = {
      IntSetting<SocketEngine, &SocketEngine::select_wait_>("SelectWaitMillis"),
      BoolSetting<SocketEngine, &SocketEngine::absolute_timeout_>("AbsoluteTimeout"),
      {"TimeoutInMilliseconds", &S::TimeoutInMilliseconds},
      {"WinsockStatus", &S::WinsockStatus},
      BoolSetting<SocketEngine, &SocketEngine::ignore_external_events_>("IgnoreExternalEvents"),
      {"WinsockVersion", &S::WinsockVersion},
      {"QOSTrafficType", &S::QosTrafficType},
      BoolSetting<SocketEngine, &SocketEngine::use_ipv6_>("UseIPv6"),
      TextSetting<SocketEngine, &SocketEngine::kerberos_spn_>("KerberosSPN"),
      {"UseSystemSSPI", &S::UseSystemSspi},
      {"RecordToFile", &S::RecordToFile},
  };
};

int SocketEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, SocketEngineSettings::kTable, request, answer,
                     [&] { return EngineBase::Config(request, answer); });
}

}  // namespace zentrik
