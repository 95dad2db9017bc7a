#include "netservices/dns/dns_name_reader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrik::dns {
namespace {

constexpr std::uint8_t kPointerBase = 64;

// The pointers one name has followed. A few are kept in a list; a name that follows more
// switches to a map of the message, so a hostile chain of pointers stays linear.
class FollowedPointers {
 public:
  explicit FollowedPointers(std::size_t message_size) : message_size_(message_size) {}

  /// Marks the position; false when it was marked already.
  bool Mark(std::size_t position) {
    if (map_.empty()) {
      for (std::size_t i = 0; i < count_; ++i) {
        if (few_[i] == position) return false;
      }
      if (count_ < kFew) {
        few_[count_++] = position;
        return true;
      }
      map_.resize(message_size_);
      for (std::size_t p : few_) map_[p] = true;
    }
    if (map_[position]) return false;
    map_[position] = true;
    return true;
  }

 private:
  static constexpr std::size_t kFew = 16;
  std::size_t message_size_;
  std::size_t few_[kFew] = {};
  std::size_t count_ = 0;
  std::vector<bool> map_;
};

}  // namespace

std::size_t ReadDnsName(std::string_view message, std::size_t offset, std::string& out) {
  out.clear();
  FollowedPointers followed(message.size());  // the loop guard
  std::optional<std::size_t> after_name;
  std::size_t pos = offset;
  auto end_here = [&](std::size_t result) { return after_name.value_or(result); };
  while (pos < message.size()) {
    auto length = static_cast<std::uint8_t>(message[pos]);
    if (length == 0) return end_here(pos + 1);
    if (length >= kPointerBase) {
      if (pos + 1 >= message.size()) break;
      if (!followed.Mark(pos)) break;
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
