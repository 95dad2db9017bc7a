#include "netservices/dns/dns_name_reader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrik::dns {
namespace {

constexpr std::uint8_t kPointerBase = 64;

}  // namespace

std::size_t ReadDnsName(std::string_view message, std::size_t offset, std::string& out) {
  out.clear();
  std::vector<bool> followed;  // pointer positions already taken: the loop guard
  std::optional<std::size_t> after_name;
  std::size_t pos = offset;
  auto end_here = [&](std::size_t result) { return after_name.value_or(result); };
  while (pos < message.size()) {
    auto length = static_cast<std::uint8_t>(message[pos]);
    if (length == 0) return end_here(pos + 1);
    if (length >= kPointerBase) {
      if (pos + 1 >= message.size()) break;
      if (followed.empty()) followed.resize(message.size());
      if (followed[pos]) break;
      followed[pos] = true;
      if (!after_name) after_name = pos + 2;
      pos = (length & 0x3Fu) * 256u + static_cast<std::uint8_t>(message[pos + 1]);
      continue;
    }
    if (length > message.size() - pos - 1) break;
    if (!out.empty()) out.push_back('.');
    out.append(message.substr(pos + 1, length));
    pos += 1 + length;
  }
  return end_here(message.size());
}

std::size_t ReadCharacterString(std::string_view message, std::size_t offset, std::string& out) {
  out.clear();
  if (offset >= message.size()) return offset;
  std::size_t length = static_cast<std::uint8_t>(message[offset]);
  std::string_view bytes = message.substr(offset + 1, length);
  out.assign(bytes);
  return offset + 1 + bytes.size();
}

}  // namespace zentrik::dns
