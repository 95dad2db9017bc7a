#include "mime/crc32.h"

namespace zentrik::mime {
namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<uint32_t, 256> Crc32TableInit() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr auto kTable = Crc32TableInit();

}  // namespace

void Crc32::Update(std::string_view bytes) {
  uint32_t c = state_;
  for (char b : bytes) c = kTable[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
  state_ = c;
}

}  // namespace zentrik::mime
