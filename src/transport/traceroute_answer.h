#pragma once
// What TraceRoute reads inside ICMP messages: the probe payload, and which probe an echo
// reply, a time-exceeded or a destination-unreachable message answers.

#include <cstdint>
#include <optional>
#include <string>

#include "transport/icmp_message.h"

namespace zentrik {

// The state of one hop of a trace.
enum class HopState : uint8_t {
  kWaiting = 0,
  kReached = 1,      // the destination answered (echo reply)
  kUnreachable = 2,  // destination unreachable
  kExceeded = 3,     // a router answered with time exceeded
  kTimedOut = 4,
};

inline constexpr size_t kProbePayloadSize = 20;

// Hop index, the 24-bit identifier (least significant byte first), then "*".
std::string BuildProbePayload(uint8_t hop, uint32_t identifier);

struct TraceAnswer {
  std::optional<uint8_t> hop;  // the probe's hop; none when the message does not quote it
  HopState state = HopState::kWaiting;
};

// Over the raw socket the answer names its probe; from the system ICMP library
// (`library_mode`) it answers the probe being sent, so no hop is read. nullopt: ignored.
std::optional<TraceAnswer> ParseTraceAnswer(uint8_t type, ByteSpan data, uint32_t identifier,
                                            bool ipv6, bool library_mode);

}  // namespace zentrik
