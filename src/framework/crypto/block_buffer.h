#pragma once

// The 64-byte block buffering and length padding shared by MD4, MD5 and SHA-1.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zentrik::crypto {

inline constexpr std::size_t kDigestBlockSize = 64;

struct BlockBuffer {
  std::array<uint8_t, kDigestBlockSize> block{};
  std::size_t fill = 0;
  uint64_t byte_count = 0;

  // Feeds bytes, calling transform(const uint8_t*) for every completed block.
  template <typename Transform>
  void Feed(std::string_view data, Transform&& transform) {
    byte_count += data.size();
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    std::size_t left = data.size();
    if (fill != 0) {
      const std::size_t take = std::min(left, kDigestBlockSize - fill);
      std::memcpy(block.data() + fill, bytes, take);
      fill += take;
      bytes += take;
      left -= take;
      if (fill < kDigestBlockSize) return;
      transform(block.data());
      fill = 0;
    }
    for (; left >= kDigestBlockSize; left -= kDigestBlockSize, bytes += kDigestBlockSize) {
      transform(bytes);
    }
    if (left != 0) std::memcpy(block.data(), bytes, left);
    fill = left;
  }

  // Appends 0x80, zeros up to 56 modulo 64 and the bit count, then transforms the last block.
  template <typename Transform>
  void Pad(bool big_endian_length, Transform&& transform) {
    const uint64_t bits = byte_count * 8;
    block[fill++] = 0x80;
    if (fill > 56) {
      std::memset(block.data() + fill, 0, kDigestBlockSize - fill);
      transform(block.data());
      fill = 0;
    }
    std::memset(block.data() + fill, 0, 56 - fill);
    for (int i = 0; i < 8; ++i) {
      const int shift = big_endian_length ? 56 - 8 * i : 8 * i;
      block[56 + i] = static_cast<uint8_t>(bits >> shift);
    }
    transform(block.data());
    fill = 0;
  }
};

// A digest's raw bytes as a byte text.
template <std::size_t N>
std::string_view AsText(const std::array<uint8_t, N>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), N};
}

constexpr uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t LoadLittleEndian(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreLittleEndian(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace zentrik::crypto
