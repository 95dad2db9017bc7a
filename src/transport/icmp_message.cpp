#include "transport/icmp_message.h"

namespace zentrik {
namespace {

constexpr size_t kHeaderSize = 4;
constexpr uint8_t kNextHeaderIcmpv6 = 58;

uint32_t SumWords(ByteSpan bytes, uint32_t sum, bool skip_checksum_field) {
  for (size_t i = 0; i < bytes.size(); i += 2) {
    if (skip_checksum_field && i == 2) continue;
    const uint32_t high = bytes[i];
    const uint32_t low = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    sum += (high << 8) | low;
  }
  return sum;
}

}  // namespace

Icmpv6PseudoHeader MakeIcmpv6PseudoHeader(const std::array<uint8_t, 16>& source,
                                          const std::array<uint8_t, 16>& destination,
                                          uint32_t length) {
  Icmpv6PseudoHeader h{};
  for (size_t i = 0; i < 16; ++i) {
    h[i] = source[i];
    h[16 + i] = destination[i];
  }
  h[32] = static_cast<uint8_t>(length >> 24);
  h[33] = static_cast<uint8_t>(length >> 16);
  h[34] = static_cast<uint8_t>(length >> 8);
  h[35] = static_cast<uint8_t>(length);
  h[39] = kNextHeaderIcmpv6;
  return h;
}

uint16_t IcmpChecksum(ByteSpan message, const Icmpv6PseudoHeader* pseudo) {
  uint32_t sum = pseudo ? SumWords(ByteSpan(*pseudo), 0, false) : 0;
  sum = SumWords(message, sum, true);
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum += sum >> 16;
  return static_cast<uint16_t>(~sum & 0xFFFF);
}

std::string BuildIcmpMessage(uint8_t type, uint8_t code, ByteSpan data,
                             const Icmpv6PseudoHeader* pseudo) {
  std::string out;
  out.reserve(kHeaderSize + data.size());
  out.push_back(static_cast<char>(type));
  out.push_back(static_cast<char>(code));
  out.append(2, '\0');
  out.append(reinterpret_cast<const char*>(data.data()), data.size());
  const uint16_t sum = IcmpChecksum(AsBytes(out), pseudo);
  out[2] = static_cast<char>(sum >> 8);
  out[3] = static_cast<char>(sum & 0xFF);
  return out;
}

size_t Ipv4HeaderLength(ByteSpan packet) {
  if (packet.empty() || (packet[0] >> 4) != 4) return 0;
  const size_t length = static_cast<size_t>(packet[0] & 0x0F) * 4;
  if (length < 20 || packet.size() < length) return 0;
  return length;
}

std::optional<IcmpMessage> ParseIcmpMessage(ByteSpan message, const Icmpv6PseudoHeader* pseudo) {
  if (message.size() < kHeaderSize) return std::nullopt;
  IcmpMessage m;
  m.type = message[0];
  m.code = message[1];
  m.data = message.subspan(kHeaderSize);
  const uint16_t received = static_cast<uint16_t>((message[2] << 8) | message[3]);
  m.checksum_valid = received == IcmpChecksum(message, pseudo);
  return m;
}

std::optional<uint32_t> ReadLE(ByteSpan bytes, size_t offset, size_t width) {
  if (width == 0 || width > 4 || offset > bytes.size() || bytes.size() - offset < width)
    return std::nullopt;
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return v;
}

}  // namespace zentrik
