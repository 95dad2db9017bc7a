#pragma once
// Locale-free ASCII helpers: char is signed and the C classification functions follow the
// locale, so protocol code uses these instead.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik {

constexpr char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
constexpr char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
constexpr bool IsDigitAscii(char c) { return c >= '0' && c <= '9'; }

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}

// An optional sign and decimal digits up to the first other byte, wrapping on overflow;
// no blanks are skipped and no digit gives 0.
constexpr int32_t ParseDecimal(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && IsDigitAscii(text[i]); ++i) value = value * 10u + uint32_t(text[i] - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace zentrik
