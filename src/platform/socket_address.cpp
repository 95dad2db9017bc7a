#include <cstdio>
#include <cstring>

#include "platform/socket.h"

namespace zentrik::platform {

SocketAddress SocketAddress::IPv4(uint32_t network_order, uint16_t port) {
  SocketAddress a;
  a.family = AddressFamily::kIPv4;
  a.port = port;
  std::memcpy(a.bytes.data(), &network_order, 4);
  return a;
}

uint32_t SocketAddress::ipv4() const {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data(), 4);
  return v;
}

std::string FormatIPv4(uint32_t network_order) {
  uint8_t b[4];
  std::memcpy(b, &network_order, 4);
  char text[24];
  std::snprintf(text, sizeof(text), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
  return text;
}

}  // namespace zentrik::platform
