#pragma once

// MD5 digest (RFC 1321). Contexts are caller-owned and allocate nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/crypto/block_buffer.h"

namespace zentrik::crypto {

inline constexpr std::size_t kMd5Size = 16;
using Md5Bytes = std::array<uint8_t, kMd5Size>;

struct Md5Context {
  std::array<uint32_t, 4> state{};
  BlockBuffer buffer;
  Md5Bytes digest{};
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, std::string_view bytes);
// Pads and finishes; the context must be initialised again before another message.
const Md5Bytes& Md5Final(Md5Context& context);

Md5Bytes Md5(std::string_view bytes);
// out := the 16 raw digest bytes.
int Md5Digest(std::string& out, std::string_view bytes);

}  // namespace zentrik::crypto
