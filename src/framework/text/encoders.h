#pragma once

// Base64, hexadecimal, XML escaping and URL encoding shared by authentication, mail, XML and
// web code. Appenders return 0, or 200 when the result would exceed the text length limit (the
// text is then unchanged); invalid input is never an error.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik {

inline constexpr int kBase64LineLength = 64;

// Standard alphabet with '=' padding. With line_breaks, CR LF goes before every further line of
// line_length / 4 * 3 input bytes (48 when line_length is not a positive multiple of 4).
int Base64EncodeAppend(std::string& out, std::string_view bytes, bool line_breaks = false,
                       int line_length = kBase64LineLength);

// Decodes up to the first NUL, skipping bytes outside the alphabet; a '=' ends the data.
int Base64DecodeInPlace(std::string& text);

int HexEncodeLowerAppend(std::string& out, std::string_view bytes);
// Replaces every byte by its two upper-case digits.
int HexEncodeUpperInPlace(std::string& text);
// Value of the two hexadecimal digits at the start of pair, or -1 (also when pair is short).
int HexPairToInt(std::string_view pair);
// As HexPairToInt, with 0xFF for a pair that is not hexadecimal.
uint8_t HexPairToByte(std::string_view pair);

// Escapes the five markup characters and writes every other byte outside 32..127 (TAB, LF, CR
// excepted) as a decimal character reference, one per byte.
int XmlEscapeAppend(std::string& out, std::string_view text);

// 96 flags for the bytes 32..127; bit 0 set keeps the byte, all others become %XX.
using UrlKeepTable = std::array<uint8_t, 96>;
int UrlEncodeWithTable(std::string& out, std::string_view text, const UrlKeepTable& table);
// Keeps exactly A-Z, a-z, 0-9, '-', '.', '_', '*' and '@'.
int UrlEncodeAppend(std::string& out, std::string_view text);

}  // namespace zentrik
