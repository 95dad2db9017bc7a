// Captured datagrams come from anyone on the network: the header parse must hold for any
// bytes, and whatever it reports must lie inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "netservices/ipmonitor/ip_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view datagram(reinterpret_cast<const char*>(data), size);
  const auto p = zentrik::ipmonitor::ParseIpv4Packet(datagram);
  if (!p) return 0;
  const char* begin = datagram.data();
  if (p->payload.data() < begin || p->payload.data() + p->payload.size() > begin + size) abort();
  if (p->fragment_offset != 0 && (p->source_port != 0 || p->destination_port != 0)) abort();
  return 0;
}
