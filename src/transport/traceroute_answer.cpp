/*
 * Packs a hop number and a 24-bit trace identifier into a probe's payload and finds them again in
 * the ICMP messages that come back, so the writer and the reader here must keep to one byte
 * layout.
 */
#include "transport/traceroute_answer.h"

namespace zentrik {
namespace {

constexpr uint32_t kIdentifierMask = 0xFFFFFF;

// The probe whose payload starts at `offset`, when it carries this trace's identifier.
std::optional<uint8_t> ProbeHop(ByteSpan data, size_t offset, uint32_t identifier) {
  const auto hop = ReadLE(data, offset, 1);
  const auto id = ReadLE(data, offset + 1, 3);
  // A failed read or a different identifier gives nullopt, so an answer to some other trace is not
  // taken for ours.
  if (!hop || !id || *id != (identifier & kIdentifierMask)) return std::nullopt;
  return static_cast<uint8_t>(*hop);
}

}  // namespace

std::string BuildProbePayload(uint8_t hop, uint32_t identifier) {
  std::string payload(kProbePayloadSize, '*');
  payload[0] = static_cast<char>(hop);
  // Hop 5 with identifier 0x123456 gives the bytes 05 56 34 12, then 16 asterisks.
  for (int i = 0; i < 3; ++i) payload[1 + i] = static_cast<char>((identifier >> (8 * i)) & 0xFF);
  return payload;
}

std::optional<TraceAnswer> ParseTraceAnswer(uint8_t type, ByteSpan data, uint32_t identifier,
                                            bool ipv6, bool library_mode) {
  TraceAnswer answer;
  if (type == kIcmpEchoReply || type == kIcmpv6EchoReply) {
    answer.state = HopState::kReached;
    if (library_mode) return answer;
    answer.hop = ProbeHop(data, 0, identifier);
    if (!answer.hop) return std::nullopt;
    return answer;
  }
  if (type == kIcmpUnreachable || type == kIcmpv6Unreachable || type == kIcmpTimeExceeded) {
    // ICMPv6 numbers time exceeded 3, which in ICMPv4 is destination unreachable, so the family
    // decides what a 3 means.
    const uint8_t unreachable = ipv6 ? kIcmpv6Unreachable : kIcmpUnreachable;
    answer.state = type == unreachable ? HopState::kUnreachable : HopState::kExceeded;
    if (library_mode) return answer;
    answer.hop = ProbeHop(data, ipv6 ? kQuotedPayloadIPv6 : kQuotedPayloadIPv4, identifier);
    if (!answer.hop) return std::nullopt;
    return answer;
  }
  return std::nullopt;
}

}  // namespace zentrik
