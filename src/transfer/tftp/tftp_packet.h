#pragma once
// The packets of the trivial file transfer protocol: requests, data blocks and
// acknowledgements built into a byte string, and received datagrams split into their fields.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::tftp {

enum class Opcode : uint16_t {
  kReadRequest = 1,
  kWriteRequest = 2,
  kData = 3,
  kAck = 4,
  kError = 5
};

// The largest packet the client sends, and the smallest datagram it refuses as too large.
inline constexpr size_t kMaxPacket = 533;
inline constexpr size_t kBlockSize = 512;
inline constexpr size_t kHeaderSize = 4;

// RRQ or WRQ; false (nothing built) when the request would not fit in kMaxPacket bytes.
bool BuildRequest(Opcode opcode, std::string_view file, std::string_view mode, std::string* out);
// A DATA packet; the block number goes out modulo 65536.
std::string BuildData(uint64_t block, std::string_view data);
std::string BuildAck(uint64_t block);

struct Packet {
  uint16_t opcode = 0;
  uint16_t number = 0;       // block number or error code
  std::string_view payload;  // data bytes, or the error message up to its NUL
};

// False for a datagram too short to carry an opcode and a number.
bool ParsePacket(std::string_view datagram, Packet* packet);

}  // namespace zentrik::tftp
