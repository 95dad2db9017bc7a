#pragma once
// ICMP and ICMPv6 messages as they travel on a raw socket: the Internet checksum, the IPv6
// pseudo-header, the IPv4 header that raw IPv4 sockets put in front, and the answers that
// Ping and TraceRoute look for inside echo replies and quoted requests.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zentrik {

using ByteSpan = std::span<const uint8_t>;

inline ByteSpan AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The ICMPv6 pseudo-header: source, destination, upper-layer length, three zeros and 58.
using Icmpv6PseudoHeader = std::array<uint8_t, 40>;
Icmpv6PseudoHeader MakeIcmpv6PseudoHeader(const std::array<uint8_t, 16>& source,
                                          const std::array<uint8_t, 16>& destination,
                                          uint32_t length);

// The Internet checksum of the pseudo-header (when given) and the message, as the 16-bit
// value that goes on the wire big-endian. Bytes 2 and 3 of the message (the checksum field)
// count as zero.
uint16_t IcmpChecksum(ByteSpan message, const Icmpv6PseudoHeader* pseudo);

// Type, code, checksum 0, data; then the checksum filled in.
std::string BuildIcmpMessage(uint8_t type, uint8_t code, ByteSpan data,
                             const Icmpv6PseudoHeader* pseudo);

// The length of the IPv4 header in front of a received message (by its length field), or 0
// when the bytes do not start with a complete IPv4 header.
size_t Ipv4HeaderLength(ByteSpan packet);

struct IcmpMessage {
  uint8_t type = 0;
  uint8_t code = 0;
  ByteSpan data;  // the bytes after type, code and checksum
  bool checksum_valid = false;
};

// A message of at least 4 bytes; nullopt when it is shorter.
std::optional<IcmpMessage> ParseIcmpMessage(ByteSpan message, const Icmpv6PseudoHeader* pseudo);

// Bounds-checked little-endian reads of 1 to 4 bytes at an offset.
std::optional<uint32_t> ReadLE(ByteSpan bytes, size_t offset, size_t width);

// Where a quoted request's payload starts inside a destination-unreachable or time-exceeded
// message's data: after 4 unused bytes, the request's IP header and its 4-byte ICMP header.
inline constexpr size_t kQuotedPayloadIPv4 = 4 + 20 + 4;
inline constexpr size_t kQuotedPayloadIPv6 = 4 + 40 + 4;

enum IcmpType : uint8_t {
  kIcmpEchoReply = 0,
  kIcmpUnreachable = 3,
  kIcmpEchoRequest = 8,
  kIcmpTimeExceeded = 11,
  kIcmpv6Unreachable = 1,
  kIcmpv6TimeExceeded = 3,
  kIcmpv6EchoRequest = 128,
  kIcmpv6EchoReply = 129,
};

}  // namespace zentrik
