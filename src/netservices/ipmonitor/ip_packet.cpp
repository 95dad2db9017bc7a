#include "netservices/ipmonitor/ip_packet.h"

#include <algorithm>

namespace zentrik::ipmonitor {
namespace {

constexpr size_t kMinimumHeader = 20;
constexpr int kProtocolTcp = 6;
constexpr int kProtocolUdp = 17;

int Byte(std::string_view d, size_t offset) { return static_cast<unsigned char>(d[offset]); }
int Word(std::string_view d, size_t offset) { return (Byte(d, offset) << 8) | Byte(d, offset + 1); }

std::string Dotted(std::string_view d, size_t offset) {
  std::string out;
  for (size_t i = 0; i < 4; ++i) {
    if (i) out.push_back('.');
    out += std::to_string(Byte(d, offset + i));
  }
  return out;
}

}  // namespace

std::optional<Ipv4Packet> ParseIpv4Packet(std::string_view d) {
  if (d.size() < kMinimumHeader) return std::nullopt;
  Ipv4Packet p;
  p.version = Byte(d, 0) >> 4;
  const size_t header = static_cast<size_t>(Byte(d, 0) & 15) * 4;
  if (p.version != 4 || header < kMinimumHeader || header > d.size()) return std::nullopt;
  p.type_of_service = Byte(d, 1);
  const int total = Word(d, 2);
  p.identification = Word(d, 4);
  p.flags = Byte(d, 6) >> 5;
  p.fragment_offset = Word(d, 6) & 0x1FFF;
  p.time_to_live = Byte(d, 8);
  p.protocol = Byte(d, 9);
  p.checksum = Word(d, 10);
  p.source = Dotted(d, 12);
  p.destination = Dotted(d, 16);
  // Later fragments start with payload bytes, not with the transport header.
  const bool ports = (p.protocol == kProtocolTcp || p.protocol == kProtocolUdp) &&
                     p.fragment_offset == 0 && d.size() >= header + 4;
  if (ports) {
    p.source_port = Word(d, header);
    p.destination_port = Word(d, header + 2);
  }
  const size_t claimed = total > static_cast<int>(header) ? static_cast<size_t>(total) - header : 0;
  p.payload = d.substr(header, std::min(claimed, d.size() - header));
  return p;
}

}  // namespace zentrik::ipmonitor
