// Appends BER elements (single-byte tags, definite lengths) to a byte buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "netservices/ldap/ber_codes.h"

namespace zentrik::ldap {

/// Appends tag, shortest length and the bytes as one primitive element.
int BerAppendOctets(std::string& buffer, std::string_view bytes, std::uint8_t tag);

/// Appends the value in its shortest two's-complement form (1 to 4 bytes).
/// BOOLEAN TRUE is -1, FALSE 0.
int BerAppendInteger(std::string& buffer, std::int32_t value, std::uint8_t tag);

/// Appends the tag and a zero length.
int BerAppendEmpty(std::string& buffer, std::uint8_t tag);

/// Appends the tag and length that `BerWrap` would put before content of that length.
int BerAppendConstructedHeader(std::string& buffer, std::uint8_t tag, std::uint64_t content_length);

/// Makes the whole buffer the content of one new constructed element with the tag.
int BerWrap(std::string& buffer, std::uint8_t tag);

}  // namespace zentrik::ldap
