#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zentrik::mime {

// The standard CRC-32 (reflected polynomial 0xEDB88320), updated piece by piece.
class Crc32 {
 public:
  void Update(std::string_view bytes);
  uint32_t value() const { return ~state_; }
  void Reset() { state_ = 0xFFFFFFFFu; }

 private:
  uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace zentrik::mime
