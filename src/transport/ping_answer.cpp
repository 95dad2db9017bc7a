#include "transport/ping_answer.h"

#include <iterator>

namespace zentrik {
namespace {

constexpr size_t kEchoFieldsSize = 8;
constexpr size_t kIdentifierSize = 4;

void PutLE32(std::string& payload, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4 && offset + i < payload.size(); ++i)
    payload[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string BuildEchoPayload(uint32_t packet_size, uint32_t request_id, uint32_t send_time) {
  const uint32_t size = packet_size & 0xFFFF;
  std::string payload(size > 4 ? size - 4 : 0, '*');
  PutLE32(payload, 0, request_id);
  PutLE32(payload, 4, send_time);
  return payload;
}

std::optional<PingAnswer> ParsePingAnswer(uint8_t type, uint8_t code, ByteSpan data, bool ipv6) {
  PingAnswer answer;
  if (type == kIcmpEchoReply || type == kIcmpv6EchoReply) {
    if (data.size() < kEchoFieldsSize) return std::nullopt;
    answer.identifier = *ReadLE(data, 0, 4);
    answer.time_stamp = *ReadLE(data, 4, 4);
    return answer;
  }
  if (type == kIcmpUnreachable || type == kIcmpv6Unreachable) {
    const size_t offset = ipv6 ? kQuotedPayloadIPv6 : kQuotedPayloadIPv4;
    const auto id = ReadLE(data, offset, kIdentifierSize);
    if (!id) return std::nullopt;
    answer.identifier = *id;
    answer.unreachable_code = code;
    return answer;
  }
  return std::nullopt;
}

std::string_view IcmpUnreachableText(int code) {
  static constexpr std::string_view kTexts[] = {
      "Network unreachable.",
      "Host unreachable.",
      "Protocol unreachable.",
      "Port unreachable.",
      "Fragmentation needed and DF is set.",
      "Source route failed.",
      "Destination network down.",
      "Destination host unknown.",
      "Source host isolated.",
      "Communication with destination network administratively prohibited.",
      "Communication with destination host administratively prohibited.",
      "Network unreachable for this type of service.",
      "Host unreachable for this type of service.",
  };
  if (code < 0 || code >= static_cast<int>(std::size(kTexts))) return {};
  return kTexts[code];
}

std::optional<std::array<uint8_t, 6>> ParseMacAddress(std::string_view text) {
  std::array<uint8_t, 6> mac{};
  size_t digits = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) continue;
    if (digits >= 12) return std::nullopt;
    const size_t byte = digits / 2;
    mac[byte] = static_cast<uint8_t>(digits % 2 == 0 ? d << 4 : mac[byte] | d);
    ++digits;
  }
  if (digits != 12) return std::nullopt;
  return mac;
}

std::string BuildMagicPacket(const std::array<uint8_t, 6>& mac) {
  std::string packet(6, '\xFF');
  for (int i = 0; i < 16; ++i) packet.append(reinterpret_cast<const char*>(mac.data()), mac.size());
  return packet;
}

}  // namespace zentrik
