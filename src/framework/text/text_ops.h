#pragma once

// Small edits and searches on engine texts (std::string holds any bytes, NUL-terminated by
// nature). Growing operations refuse a result beyond the int32 length limit with 200 and leave
// the text unchanged; std::bad_alloc is left to the entry points.

#include <optional>
#include <string>
#include <string_view>

namespace zentrik {

int AppendChecked(std::string& text, std::string_view bytes);
// Appends the byte count times; nothing for a count below 1.
int AppendRepeated(std::string& text, int count, char byte);
// Appends the text between double quotes, unescaped.
int AppendQuoted(std::string& text, std::string_view quoted);
// Appends the bytes and one NUL byte (C-octet strings, message signatures).
int AppendWithNul(std::string& text, std::string_view bytes);

// First index at or after start where needle occurs; 0 for an empty needle whatever the start;
// -1 for a negative start, a start at or beyond the end, or no match.
int Find(std::string_view text, std::string_view needle, int start);

// Keeps bytes start..min(end, length)-1; an end below start empties the text. 432 (unchanged)
// when start or end is negative or start is not below the length.
int Slice(std::string& text, int start, int end);

// Removes the leading and trailing runs of one byte.
void TrimChar(std::string& text, char byte);
// Removes leading and trailing bytes 0..32; bytes from 128 up are text and stay.
void TrimWhitespace(std::string& text);
std::string_view TrimmedWhitespace(std::string_view text);

bool EndsWith(std::string_view text, std::string_view suffix);

// Removes every trailing CR LF pair, then one bare LF left last, and appends one CR LF.
void EndWithCRLF(std::string& text);

// Splits one header line: the line keeps the field name and the value is returned. A first byte
// 0..32 marks a folded continuation (empty name, the value after that byte). Without ':' the value
// is empty. An empty line gives nullopt.
std::optional<std::string> SplitFieldValue(std::string& line);

// True when `text` is well-formed UTF-8: no overlong form, surrogate or value above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace zentrik
