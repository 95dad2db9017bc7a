#pragma once
// What Ping reads and writes inside ICMP messages: the echo request payload, the answer to
// a request (an echo reply or a destination-unreachable message quoting it), the
// unreachable texts and the Wake-on-LAN magic packet.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "transport/icmp_message.h"

namespace zentrik {

// PacketSize - 4 bytes: the identifier and the send time (little-endian, as far as they
// fit), then "*".
std::string BuildEchoPayload(uint32_t packet_size, uint32_t request_id, uint32_t send_time);

struct PingAnswer {
  uint32_t identifier = 0;
  uint32_t time_stamp = 0;    // 0 for an unreachable answer, which carries none
  int unreachable_code = -1;  // -1 for an echo reply
};

// The answer that a message is, or nullopt when Ping ignores it.
std::optional<PingAnswer> ParsePingAnswer(uint8_t type, uint8_t code, ByteSpan data, bool ipv6);

// The text of a destination-unreachable code; empty for a code without one.
std::string_view IcmpUnreachableText(int code);

// Six bytes from a text of exactly 12 hexadecimal digits; every other character is skipped.
std::optional<std::array<uint8_t, 6>> ParseMacAddress(std::string_view text);
// Six 0xFF bytes and the address sixteen times: 102 bytes.
std::string BuildMagicPacket(const std::array<uint8_t, 6>& mac);

}  // namespace zentrik
