#include "framework/crypto/md4.h"

namespace zentrik::crypto {
namespace {

void Transform(std::array<uint32_t, 4>& state, const uint8_t* block) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  // Each round rotates the roles of a, b, c, d; the step order and shifts are the published ones.
  auto step = [](uint32_t& w, uint32_t f, uint32_t word, uint32_t add, int shift) {
    w = RotateLeft(w + f + word + add, shift);
  };
  static constexpr int kR1Shifts[4] = {3, 7, 11, 19};
  static constexpr int kR2Shifts[4] = {3, 5, 9, 13};
  static constexpr int kR3Shifts[4] = {3, 9, 11, 15};
  static constexpr int kR2Order[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
  static constexpr int kR3Order[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  uint32_t* roles[4] = {&a, &d, &c, &b};
  for (int i = 0; i < 16; ++i) {
    uint32_t& w = *roles[i % 4];
    uint32_t& p = *roles[(i + 3) % 4];  // the word written just before: "b" of this step
    uint32_t& q = *roles[(i + 2) % 4];
    uint32_t& r = *roles[(i + 1) % 4];
    step(w, (p & q) | (~p & r), x[i], 0, kR1Shifts[i % 4]);
  }
  for (int i = 0; i < 16; ++i) {
    uint32_t& w = *roles[i % 4];
    uint32_t& p = *roles[(i + 3) % 4];
    uint32_t& q = *roles[(i + 2) % 4];
    uint32_t& r = *roles[(i + 1) % 4];
    step(w, (p & q) | (p & r) | (q & r), x[kR2Order[i]], 0x5A827999, kR2Shifts[i % 4]);
  }
  for (int i = 0; i < 16; ++i) {
    uint32_t& w = *roles[i % 4];
    uint32_t& p = *roles[(i + 3) % 4];
    uint32_t& q = *roles[(i + 2) % 4];
    uint32_t& r = *roles[(i + 1) % 4];
    step(w, p ^ q ^ r, x[kR3Order[i]], 0x6ED9EBA1, kR3Shifts[i % 4]);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void Md4Init(Md4Context& context) {
  context = Md4Context{};
  context.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
}

void Md4Update(Md4Context& context, std::string_view bytes) {
  context.buffer.Feed(bytes, [&](const uint8_t* block) { Transform(context.state, block); });
}

const Md4Bytes& Md4Final(Md4Context& context) {
  context.buffer.Pad(false, [&](const uint8_t* block) { Transform(context.state, block); });
  for (int i = 0; i < 4; ++i) StoreLittleEndian(context.digest.data() + 4 * i, context.state[i]);
  context.state = {};
  return context.digest;
}

Md4Bytes Md4(std::string_view bytes) {
  Md4Context context;
  Md4Init(context);
  Md4Update(context, bytes);
  return Md4Final(context);
}

int Md4Digest(std::string& out, std::string_view bytes) {
  out.assign(AsText(Md4(bytes)));
  return 0;
}

}  // namespace zentrik::crypto
