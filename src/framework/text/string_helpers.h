#pragma once

// Locale-free comparisons, searches and number conversions on byte texts. The end of a
// string_view plays the part of the terminating NUL; an embedded NUL ends the text too,
// so texts read from C strings and from buffers behave alike.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zentrik {

// The text up to its first embedded NUL, where a C string would end.
constexpr std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// ASCII-only lower-casing: bytes outside 'A'..'Z' never change.
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// True when both texts are equal with ASCII letters folded.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Compares at most n bytes, stopping after the first difference or after the end of a; returns
// the difference of the last compared bytes as unsigned values.
int CompareN(std::string_view a, std::string_view b, int n);
int CompareNoCaseN(std::string_view a, std::string_view b, int n);

// Position of the first occurrence of part, 0 for an empty part, npos when absent.
std::size_t FindSubstring(std::string_view text, std::string_view part);
// Case-folded search; npos for an empty text, 0 for an empty part in a non-empty text.
std::size_t FindSubstringNoCase(std::string_view text, std::string_view part);
// Index of the first occurrence of a non-empty pattern in data, or -1.
int FindBytes(std::string_view data, std::string_view pattern);

// Optional sign, then ASCII digits; stops at the first other byte and wraps on overflow.
int32_t ParseInt(std::string_view text);
int32_t ParseDecimal(std::string_view text);
int64_t ParseInt64(std::string_view text);
// Optional '-' (a '+' ends the number), then hexadecimal digits of either case.
int32_t ParseHex(std::string_view text);
// Optional sign, then 0-9 and A-F only.
int32_t ParseHexUpper(std::string_view text);

// Decimal text of a signed 64-bit value.
std::string FormatInt64(int64_t value);

}  // namespace zentrik
