// Datagrams come from anyone: each is split into its fields, which must lie inside it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transfer/tftp/tftp_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view datagram(reinterpret_cast<const char*>(data), size);
  zentrik::tftp::Packet packet;
  if (!zentrik::tftp::ParsePacket(datagram, &packet)) return 0;
  const char* begin = datagram.data();
  if (packet.payload.data() < begin || packet.payload.data() + packet.payload.size() > begin + size)
    __builtin_trap();
  return 0;
}
