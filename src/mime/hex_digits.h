#pragma once

#include <cstdint>

namespace zentrik::mime {

// The value of a hexadecimal digit of either case, or -1.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte of two hexadecimal digits, or -1 when either is not one.
constexpr int HexPairValue(char high, char low) {
  int h = HexDigitValue(high), l = HexDigitValue(low);
  return h < 0 || l < 0 ? -1 : h * 16 + l;
}

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

}  // namespace zentrik::mime
