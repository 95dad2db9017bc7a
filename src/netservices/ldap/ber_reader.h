// Reads BER elements (single-byte tags, definite lengths) from bytes at hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/codec/byte_cursor.h"
#include "netservices/ldap/ber_codes.h"

namespace zentrik::ldap {

/// Reads a short-form or 1-to-4-byte long-form length; false for the indefinite form, longer
/// forms and missing length bytes.
bool BerReadLength(codec::ByteCursor& cursor, std::uint32_t& length);

/// Header size plus declared length of the first element when all of it is present, else 0.
std::size_t BerElementSize(std::string_view bytes);

/// Frames the first element of a message stream: kBerOk with `size` (header and content) once
/// all of it is present, kBerIncomplete while it is still arriving (with `size` the announced
/// total once the header has come, else 0), kBerMalformed for a length that no message of the
/// stream may have (the indefinite form, or five or more bytes).
int BerFrameSize(std::string_view bytes, std::size_t& size);

/// Reads tag and length and leaves the cursor at the content; false for a high-tag-number tag,
/// an unreadable length, or content past the bytes remaining. Nothing moves on failure.
bool BerReadHeader(codec::ByteCursor& cursor, std::uint8_t& tag, std::uint32_t& length);

/// Reads one INTEGER-like element whose value fits in 32 bits and steps past it.
bool BerReadInteger(codec::ByteCursor& cursor, std::uint8_t& tag, std::int32_t& value);

/// Moves the complete first element of `buffer` into `out`; kBerIncomplete changes nothing.
int BerTakeElement(std::string& buffer, std::string& out, std::uint8_t* tag = nullptr);

/// Removes the header of the first element, so the buffer starts with its content.
int BerEnterElement(std::string& buffer, std::uint8_t* tag = nullptr);

/// The value of the integer element at `index` of the sequence.
int BerGetInteger(std::string_view buffer, std::size_t index, std::int32_t& value,
                  std::uint8_t* tag = nullptr);

/// The content bytes of the element at `index` of the sequence, replacing `out`.
int BerGetElement(std::string_view buffer, std::size_t index, std::string& out,
                  std::uint8_t* tag = nullptr);

}  // namespace zentrik::ldap
