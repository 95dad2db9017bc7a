// ZudIzav decoding 32 MiB of base64 (lines of 76 characters and CR LF), through the public
// header, against a plain table decoder over the same text. Prints the ratio of the
// reference's time to ours (1.0 = as fast), best of rounds run in turns, and checks the output.
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench_timing.h"
#include "zentrik/zudizav.h"

namespace {

// This is not a multiple of 3: two bytes remain for the last group, so the text ends in one '='
// and the decoders' handling of a partial group is exercised.
constexpr size_t kBytes = 32 * 1024 * 1024;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Encode(const std::string& in) {
  std::string out;
  // 57 input bytes become 76 characters plus CR LF, 78 in all; the extra 80 covers a partial last
  // line.
  out.reserve(in.size() / 57 * 78 + 80);
  size_t line = 0;
  for (size_t i = 0; i < in.size(); i += 3) {
    const size_t n = in.size() - i < 3 ? in.size() - i : 3;
    // Three bytes form a 24-bit number, first byte highest, which is cut into four 6-bit indexes.
    // Bytes 1, 2, 3 give 0, 16, 8, 3, hence "AQID".
    uint32_t v = static_cast<uint8_t>(in[i]) << 16;
    if (n > 1) v |= static_cast<uint8_t>(in[i + 1]) << 8;
    if (n > 2) v |= static_cast<uint8_t>(in[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
    if ((line += 4) == 76) {
      out += "\r\n";
      line = 0;
    }
  }
  return out;
}

// The reference: one table look-up a character, characters outside the alphabet skipped.
std::string PlainDecode(const std::string& text) {
  int8_t table[256];
  // -1 marks characters outside the alphabet; CR, LF and '=' keep it and are skipped below.
  for (int8_t& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  // Line breaks are counted too, so for Encode's output this is an upper bound, trimmed at the
  // end.
  std::string out(text.size() / 4 * 3, '\0');
  char* o = out.data();
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const int8_t v = table[static_cast<uint8_t>(c)];
    if (v < 0) continue;
    // Old bits need no clearing between groups: they move upwards, and the casts to char keep only
    // the low 8 bits.
    bits = bits << 6 | static_cast<uint32_t>(v);
    if (++count == 4) {
      *o++ = static_cast<char>(bits >> 16);
      *o++ = static_cast<char>(bits >> 8);
      *o++ = static_cast<char>(bits);
      count = 0;
    }
  }
  // Two leftover characters hold 12 bits, so a shift by 4 yields one byte; three hold 18, so
  // shifts by 10 and 2 yield two.
  if (count >= 2) *o++ = static_cast<char>(bits >> (count * 6 - 8));
  if (count == 3) *o++ = static_cast<char>(bits >> 2);
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

}  // namespace

int main() {
  std::string input(kBytes, '\0');
  // Multiplying the index scatters the byte values yet gives the same input on every run.
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 2654435761u >> 13);
  const std::string text = Encode(input);
  zk_object* o = ZudIzav_Create(nullptr, nullptr);
  ZudIzav_Set(o, ZK_ZUDIZAV_PROP_FORMAT, 0, ZK_ZUDIZAV_FORMAT_BASE64, 0);
  // The encoded text is set once, outside the timed rounds, and must outlive them.
  ZudIzav_Set(o, ZK_ZUDIZAV_PROP_ENCODED_DATA, 0,
              static_cast<int64_t>(reinterpret_cast<intptr_t>(text.data())),
              static_cast<int>(text.size()));
  std::string reference;
  int rc = 0;
  const auto [reference_time, our_time] = zentrik::bench::BestOfBoth(
      [&] { reference = PlainDecode(text); },
      [&] { rc = ZudIzav_Do(o, ZK_ZUDIZAV_METHOD_DECODE, 0, nullptr, nullptr); }, 5);
  int length = 0;
  const auto* decoded = reinterpret_cast<const char*>(
      static_cast<intptr_t>(ZudIzav_Get(o, ZK_ZUDIZAV_PROP_DECODED_DATA, 0, &length)));
  // The reference is checked as well, since a ratio against a wrong decoder would mean nothing.
  const bool right = rc == 0 && reference == input && decoded &&
                     std::string(decoded, static_cast<size_t>(length)) == input;
  ZudIzav_Destroy(o);
  if (!right) {
    std::printf("%-42s FAILED: the data came back wrong\n", "base64 decode, 32 MiB in memory");
    return 1;
  }
  // A reference of 30 ms against our 20 ms prints 1.50, so higher is better for ZudIzav.
  std::printf("%-42s ratio %.2f  (reference %.1f ms, ours %.1f ms)\n",
              "base64 decode, 32 MiB in memory", reference_time / our_time, reference_time * 1e3,
              our_time * 1e3);
  return 0;
}
