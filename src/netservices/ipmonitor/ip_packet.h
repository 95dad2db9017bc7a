#pragma once
// The fields of a captured IPv4 datagram: the header, the TCP or UDP ports and the payload.
// Captured bytes come from anyone on the network, so every field is read inside the bytes
// that arrived.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik::ipmonitor {

struct Ipv4Packet {
  std::string source;       // "%d.%d.%d.%d"
  std::string destination;  // "%d.%d.%d.%d"
  int source_port = 0;
  int destination_port = 0;
  int version = 0;
  int type_of_service = 0;
  int identification = 0;
  int flags = 0;
  int fragment_offset = 0;
  int time_to_live = 0;
  int checksum = 0;
  int protocol = 0;
  std::string_view payload;  // a view into the datagram
};

// Nothing for a datagram that is not IPv4, whose header length is below 20 bytes, or that is
// shorter than its own header. The ports are those of TCP and UDP, read only from the first
// fragment and only when four bytes follow the header; the payload is cut to what arrived.
std::optional<Ipv4Packet> ParseIpv4Packet(std::string_view datagram);

}  // namespace zentrik::ipmonitor
