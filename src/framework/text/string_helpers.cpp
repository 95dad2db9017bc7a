#include "framework/text/string_helpers.h"

namespace zentrik {
namespace {

unsigned char ByteAt(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

template <typename Fold>
int CompareBounded(std::string_view a, std::string_view b, int n, Fold fold) {
  for (int i = 0; i < n; ++i) {
    const unsigned char x = fold(ByteAt(a, i));
    const unsigned char y = fold(ByteAt(b, i));
    if (x != y || x == 0) return static_cast<int>(x) - static_cast<int>(y);
  }
  return 0;
}

unsigned char Same(unsigned char c) { return c; }
unsigned char Folded(unsigned char c) {
  return static_cast<unsigned char>(AsciiLower(static_cast<char>(c)));
}

int DigitValue(char c, bool lower_hex_allowed, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (lower_hex_allowed && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Shared parser: unsigned arithmetic so that overflow wraps instead of being undefined.
template <typename Int>
Int ParseNumber(std::string_view text, bool plus_allowed, bool hex, bool lower_hex) {
  using Unsigned = std::make_unsigned_t<Int>;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || (plus_allowed && text[i] == '+'))) {
    negative = text[i] == '-';
    ++i;
  }
  Unsigned value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], lower_hex, hex);
    if (digit < 0) break;
    value = static_cast<Unsigned>(value * (hex ? 16u : 10u) + static_cast<Unsigned>(digit));
  }
  if (negative) value = static_cast<Unsigned>(0u - value);
  return static_cast<Int>(value);
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

int CompareN(std::string_view a, std::string_view b, int n) {
  return CompareBounded(a, b, n, Same);
}

int CompareNoCaseN(std::string_view a, std::string_view b, int n) {
  return CompareBounded(a, b, n, Folded);
}

std::size_t FindSubstring(std::string_view text, std::string_view part) {
  return UpToNul(text).find(UpToNul(part));
}

std::size_t FindSubstringNoCase(std::string_view text, std::string_view part) {
  text = UpToNul(text);
  part = UpToNul(part);
  if (text.empty()) return std::string_view::npos;
  if (part.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (EqualsNoCase(text.substr(i, part.size()), part)) return i;
  }
  return std::string_view::npos;
}

int FindBytes(std::string_view data, std::string_view pattern) {
  if (pattern.empty() || pattern.size() > data.size()) return -1;
  const std::size_t at = data.find(pattern);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int32_t ParseInt(std::string_view text) { return ParseNumber<int32_t>(text, true, false, false); }
int32_t ParseDecimal(std::string_view text) { return ParseInt(text); }
int64_t ParseInt64(std::string_view text) { return ParseNumber<int64_t>(text, true, false, false); }
int32_t ParseHex(std::string_view text) { return ParseNumber<int32_t>(text, false, true, true); }
int32_t ParseHexUpper(std::string_view text) {
  return ParseNumber<int32_t>(text, true, true, false);
}

std::string FormatInt64(int64_t value) {
  // Work on the unsigned magnitude so that the smallest value needs no special case.
  uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[21];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--at] = '-';
  return std::string(digits + at, sizeof digits - at);
}

}  // namespace zentrik
