#include "transfer/tftp/tftp_packet.h"

namespace zentrik::tftp {
namespace {

void AppendNumber(std::string& out, uint64_t value) {
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

uint16_t ReadNumber(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) |
                               static_cast<uint8_t>(bytes[at + 1]));
}

}  // namespace

bool BuildRequest(Opcode opcode, std::string_view file, std::string_view mode, std::string* out) {
  if (2 + file.size() + 1 + mode.size() + 1 > kMaxPacket) return false;
  out->clear();
  AppendNumber(*out, static_cast<uint16_t>(opcode));
  out->append(file).push_back('\0');
  out->append(mode).push_back('\0');
  return true;
}

std::string BuildData(uint64_t block, std::string_view data) {
  std::string out;
  out.reserve(kHeaderSize + data.size());
  AppendNumber(out, static_cast<uint16_t>(Opcode::kData));
  AppendNumber(out, block);
  out.append(data);
  return out;
}

std::string BuildAck(uint64_t block) {
  std::string out;
  AppendNumber(out, static_cast<uint16_t>(Opcode::kAck));
  AppendNumber(out, block);
  return out;
}

bool ParsePacket(std::string_view datagram, Packet* packet) {
  if (datagram.size() < kHeaderSize) return false;
  packet->opcode = ReadNumber(datagram, 0);
  packet->number = ReadNumber(datagram, 2);
  packet->payload = datagram.substr(kHeaderSize);
  if (packet->opcode == static_cast<uint16_t>(Opcode::kError)) {
    const size_t nul = packet->payload.find('\0');
    if (nul != std::string_view::npos) packet->payload = packet->payload.substr(0, nul);
  }
  return true;
}

}  // namespace zentrik::tftp
