#pragma once

// MD4 digest (RFC 1320), used for the NT password hash.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/crypto/block_buffer.h"

namespace zentrik::crypto {

inline constexpr std::size_t kMd4Size = 16;
using Md4Bytes = std::array<uint8_t, kMd4Size>;

struct Md4Context {
  std::array<uint32_t, 4> state{};
  BlockBuffer buffer;
  Md4Bytes digest{};
};

void Md4Init(Md4Context& context);
void Md4Update(Md4Context& context, std::string_view bytes);
// Pads, finishes and clears the chaining words; the digest stays in the context.
const Md4Bytes& Md4Final(Md4Context& context);

Md4Bytes Md4(std::string_view bytes);
int Md4Digest(std::string& out, std::string_view bytes);

}  // namespace zentrik::crypto
