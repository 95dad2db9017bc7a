#include "mime/jis_conversion.h"

#include <array>

#include "framework/text/encoders.h"

namespace zentrik::mime {
namespace {

constexpr char kEsc = 0x1B;
constexpr unsigned char kFirstHalfWidth = 0xA1;
constexpr unsigned char kLastHalfWidth = 0xDF;
constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;

// Second bytes of the full-width pairs of 0xA1 to 0xDF; the first byte is 0x81 for the
// punctuation and marks and 0x83 for the letters.
constexpr std::array<unsigned char, 63> kFullWidthTrail = {
    0x42, 0x75, 0x76, 0x41, 0x45, 0x92, 0x40, 0x42, 0x44, 0x46, 0x48, 0x83, 0x85, 0x87, 0x62, 0x5B,
    0x41, 0x43, 0x45, 0x47, 0x49, 0x4A, 0x4C, 0x4E, 0x50, 0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E,
    0x60, 0x63, 0x65, 0x67, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x71, 0x74, 0x77, 0x7A, 0x7D, 0x7E,
    0x80, 0x81, 0x82, 0x84, 0x86, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8F, 0x93, 0x4A, 0x4B};

constexpr bool UsesPunctuationRow(unsigned char k) {
  return (k >= 0xA1 && k <= 0xA5) || k == 0xB0 || k == 0xDE || k == 0xDF;
}

bool TakesVoicedMark(unsigned char k) {
  return k == 0xB3 || (k >= 0xB6 && k <= 0xC4) || (k >= 0xCA && k <= 0xCE);
}

void AppendJisPair(std::string& out, unsigned b, unsigned t) {
  unsigned a = t < 159 ? 1 : 0;
  unsigned j1 = (b < 160 ? 2 * (b - 112) : 2 * (b - 176)) - a;
  unsigned j2 = a == 0 ? t - 126 : t < 128 ? t - 31 : t - 32;
  out.push_back(static_cast<char>(j1));
  out.push_back(static_cast<char>(j2));
}

}  // namespace

void AppendJisKanjiIn(std::string& out) { out.append("\x1B$B"); }
void AppendJisAsciiIn(std::string& out) { out.append("\x1B(B"); }

int HalfWidthKatakanaToFull(std::string_view text, size_t pos, int& first, int& second) {
  auto k = static_cast<unsigned char>(first);
  if (k < kFirstHalfWidth || k > kLastHalfWidth) return 0;
  first = UsesPunctuationRow(k) ? 0x81 : 0x83;
  second = kFullWidthTrail[k - kFirstHalfWidth];
  auto mark = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
  if (mark == kVoicedMark && TakesVoicedMark(k)) {
    second = k == 0xB3 ? 0x94 : second + 1;
    return 1;
  }
  if (mark == kSemiVoicedMark && k >= 0xCA && k <= 0xCE) {
    second += 2;
    return 1;
  }
  return 0;
}

void ConvertJisToShiftJis(std::string& out, std::string_view jis) {
  bool two_byte = false;
  size_t i = 0;
  while (i < jis.size()) {
    auto b = static_cast<unsigned char>(jis[i]);
    if (b == kEsc) {
      if (i + 1 >= jis.size()) return;
      char c = jis[i + 1];
      two_byte = c == '$' || c == 'K';
      i += 2;
      if (c == '$' || c == '(') {
        if (i >= jis.size()) return;
        ++i;  // the final byte of the designation
      }
    } else if (b == '\r' || b == '\n') {
      out.push_back(static_cast<char>(b));
      two_byte = false;
      ++i;
    } else if (two_byte) {
      if (i + 1 >= jis.size()) return;
      unsigned j1 = b, j2 = static_cast<unsigned char>(jis[i + 1]);
      unsigned s1 = j1 < 95 ? (j1 + 1) / 2 + 112 : (j1 + 1) / 2 + 176;
      unsigned s2 = (j1 & 1) == 0 ? j2 + 126 : j2 < 96 ? j2 + 31 : j2 + 32;
      out.push_back(static_cast<char>(s1));
      out.push_back(static_cast<char>(s2));
      i += 2;
    } else {
      out.push_back(static_cast<char>(b));
      ++i;
    }
  }
}

void ConvertShiftJisToJis(std::string& out, std::string_view sjis) {
  bool two_byte = false;
  auto enter = [&](bool want_two) {
    if (want_two == two_byte) return;
    want_two ? AppendJisKanjiIn(out) : AppendJisAsciiIn(out);
    two_byte = want_two;
  };
  for (size_t i = 0; i < sjis.size(); ++i) {
    auto b = static_cast<unsigned char>(sjis[i]);
    if (IsShiftJisLeadByte(b)) {
      if (i + 1 >= sjis.size()) break;  // a lead byte without its trail byte is dropped
      auto t = static_cast<unsigned char>(sjis[++i]);
      if (t < 0x40 || t > 0xFC) {
        out.push_back(static_cast<char>(b));
        out.push_back(static_cast<char>(t));
        continue;
      }
      enter(true);
      AppendJisPair(out, b, t);
    } else if (b >= kFirstHalfWidth && b <= kLastHalfWidth) {
      int first = b, second = 0;
      i += HalfWidthKatakanaToFull(sjis, i, first, second);
      enter(true);
      AppendJisPair(out, static_cast<unsigned>(first), static_cast<unsigned>(second));
    } else {
      enter(false);
      out.push_back(static_cast<char>(b));
    }
  }
  enter(false);
}

void AppendJisEncodedWord(std::string& out, std::string_view sjis) {
  std::string jis;
  ConvertShiftJisToJis(jis, sjis);
  out.append("=?ISO-2022-JP?B?");
  Base64EncodeAppend(out, jis, false);
  out.append("?=");
}

}  // namespace zentrik::mime
