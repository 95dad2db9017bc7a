#pragma once

// Single-block DES encryption (FIPS 46-3), for the NTLM responses only. Tables are constant and
// subkeys are made per call, so concurrent callers never share state.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::crypto {

using DesKey = std::array<uint8_t, 8>;
using DesBlock = std::array<uint8_t, 8>;

// Spreads 56 key bits over the high 7 bits of 8 bytes and sets odd parity in the low bits.
DesKey DesKeyFromSevenBytes(const uint8_t* seven);

DesBlock DesEncryptBlock(const DesBlock& data, const DesKey& key);

// Appends the encryption of the first 8 bytes of data (data must hold at least 8 bytes).
int DesEncryptAppend(std::string& out, std::string_view data, const DesKey& key);

}  // namespace zentrik::crypto
