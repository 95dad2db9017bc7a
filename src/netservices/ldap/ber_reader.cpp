#include "netservices/ldap/ber_reader.h"

namespace zentrik::ldap {
namespace {

constexpr std::uint8_t kHighTagNumber = 0x1F;
constexpr std::uint8_t kIndefiniteLength = 0x80;
constexpr std::size_t kMaxLengthBytes = 4;

// Tag and length with the content inside the bytes remaining; any tag byte is accepted.
bool ReadTagAndLength(codec::ByteCursor& cursor, std::uint8_t& tag, std::uint32_t& length) {
  codec::ByteCursor probe = cursor;
  std::uint8_t t = 0;
  std::uint32_t len = 0;
  if (!probe.ReadU8(t) || !BerReadLength(probe, len) || len > probe.remaining()) return false;
  tag = t;
  length = len;
  cursor = probe;
  return true;
}

// Steps over the elements before `index`; the cursor is then at the element asked for.
int SeekElement(codec::ByteCursor& cursor, std::size_t index) {
  for (std::size_t i = 0; i < index; ++i) {
    std::size_t size = BerElementSize(cursor.rest());
    if (size == 0) return kBerMalformed;
    cursor.Skip(size);
  }
  return BerElementSize(cursor.rest()) == 0 ? kBerNoElement : kBerOk;
}

}  // namespace

bool BerReadLength(codec::ByteCursor& cursor, std::uint32_t& length) {
  codec::ByteCursor probe = cursor;
  std::uint8_t first = 0;
  if (!probe.ReadU8(first)) return false;
  if (first < kIndefiniteLength) {
    length = first;
    cursor = probe;
    return true;
  }
  std::size_t width = first - kIndefiniteLength;
  std::uint64_t value = 0;
  if (width == 0 || width > kMaxLengthBytes || !probe.ReadBigEndian(width, value)) return false;
  length = static_cast<std::uint32_t>(value);
  cursor = probe;
  return true;
}

std::size_t BerElementSize(std::string_view bytes) {
  codec::ByteCursor cursor(bytes);
  std::uint8_t tag = 0;
  std::uint32_t length = 0;
  if (!ReadTagAndLength(cursor, tag, length)) return 0;
  return cursor.position() + length;
}

int BerFrameSize(std::string_view bytes, std::size_t& size) {
  size = 0;
  if (bytes.size() < 2) return kBerIncomplete;
  const auto first = static_cast<std::uint8_t>(bytes[1]);
  if (first == kIndefiniteLength || first > kIndefiniteLength + kMaxLengthBytes) {
    return kBerMalformed;
  }
  codec::ByteCursor cursor(bytes);
  std::uint8_t tag = 0;
  std::uint32_t length = 0;
  if (!cursor.ReadU8(tag) || !BerReadLength(cursor, length)) return kBerIncomplete;
  size = cursor.position() + length;
  return size <= bytes.size() ? kBerOk : kBerIncomplete;
}

bool BerReadHeader(codec::ByteCursor& cursor, std::uint8_t& tag, std::uint32_t& length) {
  std::uint8_t first = 0;
  if (!cursor.Peek(first) || (first & kHighTagNumber) == kHighTagNumber) return false;
  return ReadTagAndLength(cursor, tag, length);
}

bool BerReadInteger(codec::ByteCursor& cursor, std::uint8_t& tag, std::int32_t& value) {
  codec::ByteCursor probe = cursor;
  std::uint8_t t = 0;
  std::uint32_t length = 0;
  std::string_view content;
  if (!ReadTagAndLength(probe, t, length) || !probe.ReadBytes(length, content)) return false;
  // Longer encodings still fit when they only pad the value with leading zero bytes.
  while (content.size() > 4) {
    if (content.front() != '\0') return false;
    content.remove_prefix(1);
  }
  std::uint32_t bits = 0;
  if (!content.empty() && (static_cast<std::uint8_t>(content.front()) & 0x80) != 0) {
    bits = 0xFFFFFFFFu;
  }
  for (char byte : content) bits = (bits << 8) | static_cast<std::uint8_t>(byte);
  tag = t;
  value = static_cast<std::int32_t>(bits);
  cursor = probe;
  return true;
}

int BerTakeElement(std::string& buffer, std::string& out, std::uint8_t* tag) {
  std::size_t size = BerElementSize(buffer);
  if (size == 0) return kBerIncomplete;
  if (tag != nullptr) *tag = static_cast<std::uint8_t>(buffer[0]);
  out.assign(buffer, 0, size);
  buffer.erase(0, size);
  return kBerOk;
}

int BerEnterElement(std::string& buffer, std::uint8_t* tag) {
  codec::ByteCursor cursor(buffer);
  std::uint8_t t = 0;
  std::uint32_t length = 0;
  if (!BerReadHeader(cursor, t, length)) return kBerMalformed;
  if (tag != nullptr) *tag = t;
  buffer.erase(0, cursor.position());
  return kBerOk;
}

int BerGetInteger(std::string_view buffer, std::size_t index, std::int32_t& value,
                  std::uint8_t* tag) {
  codec::ByteCursor cursor(buffer);
  if (int code = SeekElement(cursor, index); code != kBerOk) return code;
  std::uint8_t t = 0;
  if (!BerReadInteger(cursor, t, value)) return kBerMalformed;
  if (tag != nullptr) *tag = t;
  return kBerOk;
}

int BerGetElement(std::string_view buffer, std::size_t index, std::string& out, std::uint8_t* tag) {
  codec::ByteCursor cursor(buffer);
  if (int code = SeekElement(cursor, index); code != kBerOk) return code;
  std::uint8_t t = 0;
  std::uint32_t length = 0;
  std::string_view content;
  if (!BerReadHeader(cursor, t, length) || !cursor.ReadBytes(length, content)) {
    return kBerMalformed;
  }
  if (tag != nullptr) *tag = t;
  out.assign(content);
  return kBerOk;
}

}  // namespace zentrik::ldap
