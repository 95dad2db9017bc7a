#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentrik::mime {

// True for the first byte of a Shift_JIS double-byte character as the mail code knows it.
constexpr bool IsShiftJisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

// Appends ISO-2022-JP text converted to Shift_JIS.
void ConvertJisToShiftJis(std::string& out, std::string_view jis);
// Appends Shift_JIS text converted to ISO-2022-JP; half-width katakana become full-width.
void ConvertShiftJisToJis(std::string& out, std::string_view sjis);
// Maps the half-width katakana byte text[pos] (in `first`) to its full-width Shift_JIS pair
// (`first`, `second`); returns 1 when the voiced or semi-voiced mark behind it was used.
int HalfWidthKatakanaToFull(std::string_view text, size_t pos, int& first, int& second);
void AppendJisKanjiIn(std::string& out);
void AppendJisAsciiIn(std::string& out);
// Appends Shift_JIS text as one ISO-2022-JP B encoded word, never with a line break inside.
void AppendJisEncodedWord(std::string& out, std::string_view sjis);

}  // namespace zentrik::mime
