// Received ICMP packets come from anyone on the network: the reply parsers must hold for
// any bytes, with or without an IPv4 header in front.
#include <cstddef>
#include <cstdint>

#include "transport/icmp_message.h"
#include "transport/ping_answer.h"
#include "transport/traceroute_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zentrik;
  ByteSpan packet(data, size);
  packet = packet.subspan(Ipv4HeaderLength(packet));
  const auto message = ParseIcmpMessage(packet, nullptr);
  if (!message) return 0;
  for (bool ipv6 : {false, true}) {
    (void)ParsePingAnswer(message->type, message->code, message->data, ipv6);
    (void)ParseTraceAnswer(message->type, message->data, 0x123456, ipv6, false);
  }
  return 0;
}
