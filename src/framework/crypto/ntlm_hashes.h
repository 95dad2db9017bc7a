#pragma once

// The LAN Manager and NT password hashes and the 24-byte DES challenge response.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::crypto {

using PasswordHash = std::array<uint8_t, 16>;

// The password is bytes of the system's ANSI code page; only a-z are upper-cased.
PasswordHash LmPasswordHash(std::string_view password);

// MD4 of the password's UTF-16LE form (converted from the ANSI code page).
int NtPasswordHash(std::string& out, std::string_view password);

// Appends the DES response of the first 8 challenge bytes under the 16-byte hash.
int NtlmDesResponse(std::string& out, std::string_view hash, std::string_view challenge);

// UTF-16LE bytes of a text in the given code page, without a terminator.
std::string ToUtf16LeBytes(std::string_view text, unsigned code_page);

}  // namespace zentrik::crypto
