#include "transport/ping_engine.h"

#include <algorithm>

#include "platform/clock.h"
#include "transport/ping_answer.h"

namespace zentrik {

namespace {
constexpr uint32_t kSmallestPacket = 8;
constexpr uint32_t kLargestPacket = 65515;
constexpr uint32_t kPacketSlack = 16;
constexpr size_t kMaxSourceLength = 59;
constexpr uint32_t kIdMask = 0x7FFFFFFF;
}  // namespace

int PingEngine::Init() {
  if (!IcmpEngine::Init()) return 0;
  packet_size_ = 64;
  send_time_ = response_time_ = 0;
  reply_status_ = -1;
  request_id_ = 0;
  response_source_.clear();
  ticks_per_ms_ = platform::PerformanceFrequency() / 1000;
  use_connection_ = true;
  message_type_ = kIcmpEchoRequest;
  return 1;
}

uint32_t PingEngine::Now() const {
  if (ticks_per_ms_) {
    if (const uint64_t count = platform::PerformanceCounter())
      return static_cast<uint32_t>(count / ticks_per_ms_);
  }
  return static_cast<uint32_t>(platform::TickCount64());
}

int PingEngine::SetPacketSize(int size) {
  packet_size_ = std::clamp<uint32_t>(size < 0 ? 0 : static_cast<uint32_t>(size), kSmallestPacket,
                                      kLargestPacket);
  if (packet_size_ + kPacketSlack > static_cast<uint32_t>(GetMaxMessageSize()))
    return SetMaxPacketSize(static_cast<int>(packet_size_ + kPacketSlack));
  return 0;
}

int PingEngine::SetPingTimeout(int value) {
  if (value == 0) {
    SetActive(false);
    use_connection_ = false;
  }
  return SetTimeout(value);
}

int PingEngine::EndPing(int code) {
  const std::string text = last_error_text();
  if (IsActive()) SetActive(false);
  SetErrorText(text);
  return code;
}

int PingEngine::PingHost(std::string_view host) {
  response_source_.clear();
  if (host.empty()) {
    SetActive(false);
    return 0;
  }
  if (use_ipv6() && message_type_ == kIcmpEchoRequest) message_type_ = kIcmpv6EchoRequest;
  const bool synchronous = GetTimeout() != 0;
  if (synchronous) {
    SetActive(false);
    SetUseConnection(true);
  }
  std::string payload = BuildEchoPayload(packet_size_, 0, 0);
  if (const int code = SetRemoteHost(host)) return EndPing(code);
  if (!IsActive()) {
    if (!synchronous || IsBroadcast()) use_connection_ = false;
    if (const int code = SetActive(true)) return EndPing(code);
  }
  ArmDeadline();
  reply_status_ = -1;
  send_time_ = Now();
  response_time_ = 0;
  request_id_ =
      (request_id_ + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)) + send_time_) &
      kIdMask;
  payload = BuildEchoPayload(packet_size_, request_id_, send_time_);
  if (const int code = Send(payload)) return EndPing(code);
  if (!synchronous || IsBroadcast()) return 0;
  ClearError();
  while (IsActive()) {
    if (!WaitStep()) {
      response_time_ = 0;
      return EndPing(kInterrupted);
    }
  }
  if (reply_status_ == -1) return 0;
  const std::string_view text = IcmpUnreachableText(reply_status_);
  if (text.empty())
    SetErrorNumberText("Destination unreachable: ", reply_status_, ".");
  else
    SetErrorText(text);
  return EndPing(kDestinationUnreachable);
}

int PingEngine::FireDataIn(int type, int code, std::string_view data, bool,
                           std::string_view source) {
  const bool synchronous = GetTimeout() != 0;
  const auto answer = ParsePingAnswer(static_cast<uint8_t>(type), static_cast<uint8_t>(code),
                                      AsBytes(data), use_ipv6());
  if (!answer || (synchronous && answer->identifier != request_id_)) return 0;
  const uint32_t now = Now();
  std::string status;
  uint32_t time;
  if (answer->unreachable_code < 0) {
    status = "OK";
    time = now - answer->time_stamp;
  } else {
    reply_status_ = answer->unreachable_code;
    status = IcmpUnreachableText(reply_status_);
    if (status.empty()) status = "Destination unreachable: " + std::to_string(reply_status_) + ".";
    // An unreachable answer carries no time stamp: it is timed from the send.
    time = now - send_time_;
  }
  response_time_ = now - send_time_;
  const std::string from(source);
  Raise(kPingResponse,
        {EventArg::Int(static_cast<int32_t>(answer->identifier)), EventArg::Text(from),
         EventArg::Text(status), EventArg::Int(static_cast<int32_t>(time))});
  if (destroying()) return 1;
  response_source_ = from.substr(0, kMaxSourceLength);
  // A broadcast ping goes on collecting answers.
  if (synchronous && !IsBroadcast()) SetActive(false);
  return 0;
}

int PingEngine::WakeOnLan(std::string_view host, std::string_view mac) {
  const bool was_active = IsActive();
  if (const int code = SetRemoteHost(host)) return code;
  if (!was_active) {
    if (const int code = SetActive(true)) return code;
  }
  int code;
  if (const auto address = ParseMacAddress(mac)) {
    const std::string packet = BuildMagicPacket(*address);
    code = Send(packet);
  } else {
    code = Fail(kBadMacAddress, "Bad MAC address.");
  }
  if (IsActive() != was_active) {
    const std::string text = last_error_text();
    SetActive(was_active);
    SetErrorText(text);
  }
  return code;
}

}  // namespace zentrik
