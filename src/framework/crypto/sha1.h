#pragma once

// SHA-1 digest (FIPS 180-1).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/crypto/block_buffer.h"

namespace zentrik::crypto {

inline constexpr std::size_t kSha1Size = 20;
using Sha1Bytes = std::array<uint8_t, kSha1Size>;

inline constexpr int kSha1Corrupted = 1;

struct Sha1Context {
  std::array<uint32_t, 5> state{};
  BlockBuffer buffer;
  bool computed = false;
  bool corrupted = false;  // the message outgrew the 64-bit bit count
  Sha1Bytes digest{};
};

void Sha1Init(Sha1Context& context);
// 0, or kSha1Corrupted once the message is too long to be counted (nothing more is fed).
int Sha1Update(Sha1Context& context, std::string_view bytes);
// The digest, or null for a corrupted context. Calling it again returns the same digest.
const Sha1Bytes* Sha1Final(Sha1Context& context);

Sha1Bytes Sha1(std::string_view bytes);
int Sha1Digest(std::string& out, std::string_view bytes);

}  // namespace zentrik::crypto
