#pragma once
// Conversions between the object's code page and UTF-16, made by the system.

#include <string>
#include <string_view>

namespace zentrik::platform {

// The system's ANSI code page (what code page 0 means).
unsigned AnsiCodePage();

// True when `byte` begins a double-byte character in `code_page` (0 = ANSI).
bool IsLeadByte(unsigned code_page, unsigned char byte);

// Converts bytes in `code_page` (0 = ANSI) to UTF-16 with no flags and no default character.
// Embedded NULs are converted like any other byte. `ok` is false when the system refused.
std::u16string ToUtf16(std::string_view bytes, unsigned code_page, bool* ok = nullptr);

// Converts UTF-16 to bytes in `code_page` (0 = ANSI).
std::string FromUtf16(std::u16string_view text, unsigned code_page, bool* ok = nullptr);

}  // namespace zentrik::platform
