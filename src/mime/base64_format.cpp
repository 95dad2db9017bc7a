#include <array>
#include <cstring>
#include <vector>

#include "mime/codec_format_run.h"
#include "mime/codec_formats.h"

namespace zentrik::mime {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineBytes = 54;  // one output line of 72 characters
constexpr size_t kLineChars = 72;
constexpr size_t kSplitMargin = 76;
constexpr size_t kLinesPerRead = 1024;

// Two output characters for each 12-bit value, so that three bytes take two look-ups.
constexpr std::array<char, 8192> MakePairTable() {
  std::array<char, 8192> pairs{};
  for (size_t v = 0; v < 4096; ++v) {
    pairs[2 * v] = kAlphabet[v >> 6];
    pairs[2 * v + 1] = kAlphabet[v & 63];
  }
  return pairs;
}
constexpr auto kPairs = MakePairTable();

// Writes the encoding of up to one line's bytes at `out`; returns the end of what it wrote.
char* EncodeLine(std::string_view bytes, char* out) {
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
    std::memcpy(out, &kPairs[2 * (v >> 12)], 2);
    std::memcpy(out + 2, &kPairs[2 * (v & 4095)], 2);
    out += 4;
  }
  size_t left = bytes.size() - i;
  if (left == 0) return out;
  uint32_t v = in[i] << 16 | (left == 2 ? in[i + 1] << 8 : 0);
  out[0] = kAlphabet[v >> 18];
  out[1] = kAlphabet[(v >> 12) & 63];
  out[2] = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
  out[3] = '=';
  return out + 4;
}

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

// Decodes groups of four characters; bytes outside the alphabet are skipped and '=' closes
// the group in progress, so groups may run across line ends and reads.
class Base64Decoder {
 public:
  // Writes the bytes of `text` at `out`, which has room for text.size() / 4 * 3 + 3 of them;
  // returns the end of what it wrote.
  char* Feed(std::string_view text, char* out) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* const end = p + text.size();
    while (p != end) {
      // Between groups, four characters of the alphabet at a time: the usual case.
      if (count_ == 0) {
        while (end - p >= 4) {
          const int8_t a = kDecode[p[0]], b = kDecode[p[1]], c = kDecode[p[2]], d = kDecode[p[3]];
          if ((a | b | c | d) < 0) break;
          const uint32_t v = static_cast<uint32_t>(a << 18 | b << 12 | c << 6 | d);
          out[0] = static_cast<char>(v >> 16);
          out[1] = static_cast<char>(v >> 8);
          out[2] = static_cast<char>(v);
          out += 3;
          p += 4;
        }
        if (p == end) break;
      }
      const uint8_t c = *p++;
      const int8_t v = kDecode[c];
      if (v >= 0) {
        bits_ = bits_ << 6 | static_cast<uint32_t>(v);
        if (++count_ == 4) {
          out[0] = static_cast<char>(bits_ >> 16);
          out[1] = static_cast<char>(bits_ >> 8);
          out[2] = static_cast<char>(bits_);
          out += 3;
          count_ = 0;
          bits_ = 0;
        }
      } else if (c == '=') {
        out = CloseGroup(out);
      }
    }
    return out;
  }
  char* Finish(char* out) { return CloseGroup(out); }

 private:
  char* CloseGroup(char* out) {
    if (count_ >= 2) *out++ = static_cast<char>(bits_ >> (count_ * 6 - 8));
    if (count_ == 3) *out++ = static_cast<char>(bits_ >> 2);
    count_ = 0;
    bits_ = 0;
    return out;
  }
  uint32_t bits_ = 0;
  int count_ = 0;
};

// Line ends mean nothing to the decoder: the input is read in large pieces as it stands.
constexpr size_t kDecodeRead = 65536;

}  // namespace

int Base64Encode(CodecStream& input, CodecStream& output, uint64_t split_limit) {
  CodecFormatRun run(input, output);
  bool splitting = split_limit > kSplitMargin;
  // Without splitting many lines are read at once; the lines stay the same.
  std::vector<char> block(kLineBytes * (splitting ? 1 : kLinesPerRead));
  std::string out;
  bool first = true;
  while (!run.OutputFailed()) {
    size_t n = input.ReadBlock(block);
    if (n == 0) break;
    out.resize((n / kLineBytes + 1) * (kLineChars + 2));
    char* end = out.data();
    for (size_t at = 0; at < n; at += kLineBytes) {
      if (!first) {
        *end++ = '\r';
        *end++ = '\n';
      }
      first = false;
      end = EncodeLine(std::string_view(block.data() + at, std::min(kLineBytes, n - at)), end);
    }
    output.PutString(std::string_view(out.data(), static_cast<size_t>(end - out.data())));
    if (splitting && output.processed() > split_limit - kSplitMargin && !run.StartNextFile()) break;
  }
  return run.Finish();
}

int Base64Decode(CodecStream& input, CodecStream& output) {
  CodecFormatRun run(input, output, true);
  Base64Decoder decoder;
  std::string scratch, out;
  while (!run.OutputFailed()) {
    const std::string_view piece = input.ReadRaw(scratch, kDecodeRead);
    if (piece.empty()) break;
    out.resize(piece.size() / 4 * 3 + 3);
    char* end = decoder.Feed(piece, out.data());
    output.PutString(std::string_view(out.data(), static_cast<size_t>(end - out.data())));
  }
  if (!run.OutputFailed()) {
    out.resize(3);
    char* end = decoder.Finish(out.data());
    output.PutString(std::string_view(out.data(), static_cast<size_t>(end - out.data())));
  }
  return run.Finish();
}

}  // namespace zentrik::mime
