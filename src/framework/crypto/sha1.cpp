#include "framework/crypto/sha1.h"

namespace zentrik::crypto {
namespace {

// Bytes beyond this cannot be counted in 64 bits of message length.
constexpr uint64_t kMaxBytes = UINT64_MAX / 8;

uint32_t LoadBigEndian(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void Transform(std::array<uint32_t, 5>& state, const uint8_t* block) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian(block + 4 * t);
  for (int t = 16; t < 80; ++t) w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    const uint32_t temp = RotateLeft(a, 5) + f + e + w[t] + k;
    e = d;
    d = c;
    c = RotateLeft(b, 30);
    b = a;
    a = temp;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

void Sha1Init(Sha1Context& context) {
  context = Sha1Context{};
  context.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
}

int Sha1Update(Sha1Context& context, std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (context.corrupted) return kSha1Corrupted;
  if (bytes.size() > kMaxBytes - context.buffer.byte_count) {
    context.corrupted = true;
    return kSha1Corrupted;
  }
  context.buffer.Feed(bytes, [&](const uint8_t* block) { Transform(context.state, block); });
  return 0;
}

const Sha1Bytes* Sha1Final(Sha1Context& context) {
  if (context.corrupted) return nullptr;
  if (!context.computed) {
    context.buffer.Pad(true, [&](const uint8_t* block) { Transform(context.state, block); });
    context.buffer = BlockBuffer{};
    context.computed = true;
  }
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 4; ++j) {
      context.digest[4 * i + j] = static_cast<uint8_t>(context.state[i] >> (24 - 8 * j));
    }
  }
  return &context.digest;
}

Sha1Bytes Sha1(std::string_view bytes) {
  Sha1Context context;
  Sha1Init(context);
  Sha1Update(context, bytes);
  return *Sha1Final(context);
}

int Sha1Digest(std::string& out, std::string_view bytes) {
  out.assign(AsText(Sha1(bytes)));
  return 0;
}

}  // namespace zentrik::crypto
