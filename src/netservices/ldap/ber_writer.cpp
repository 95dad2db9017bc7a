#include "netservices/ldap/ber_writer.h"

#include <cstddef>

#include "framework/codec/byte_cursor.h"

namespace zentrik::ldap {
namespace {

constexpr std::uint8_t kLongFormBase = 0x80;
constexpr std::uint64_t kMaxContent = 0xFFFFFFFFu;

// Number of bytes needed for a length in long form.
std::size_t LongFormWidth(std::uint64_t length) {
  std::size_t width = 1;
  while (width < 4 && (length >> (8 * width)) != 0) ++width;
  return width;
}

// Primitive elements take the shortest form. Constructed elements keep the two-byte form from
// 128 on, as peers have always seen them, and grow beyond it only when the content needs it.
void PutLength(codec::ByteWriter& writer, std::uint64_t length, bool constructed) {
  if (length < 128) {
    writer.PutU8(static_cast<std::uint8_t>(length));
    return;
  }
  std::size_t width = LongFormWidth(length);
  if (constructed && width < 2) width = 2;
  writer.PutU8(static_cast<std::uint8_t>(kLongFormBase + width));
  writer.PutBigEndian(length, width);
}

}  // namespace

int BerAppendOctets(std::string& buffer, std::string_view bytes, std::uint8_t tag) {
  if (bytes.size() > kMaxContent) return kBerNoRoom;
  codec::ByteWriter writer(buffer);
  writer.PutU8(tag);
  PutLength(writer, bytes.size(), false);
  writer.PutBytes(bytes);
  return kBerOk;
}

int BerAppendInteger(std::string& buffer, std::int32_t value, std::uint8_t tag) {
  auto bits = static_cast<std::uint32_t>(value);
  std::size_t count = 4;
  // Drop leading bytes while the top nine bits agree: the sign still shows in the next byte.
  while (count > 1) {
    std::uint32_t top9 = (bits >> (8 * count - 9)) & 0x1FF;
    if (top9 != 0 && top9 != 0x1FF) break;
    --count;
  }
  codec::ByteWriter writer(buffer);
  writer.PutU8(tag);
  writer.PutU8(static_cast<std::uint8_t>(count));
  writer.PutBigEndian(bits, count);
  return kBerOk;
}

int BerAppendEmpty(std::string& buffer, std::uint8_t tag) {
  buffer.push_back(static_cast<char>(tag));
  buffer.push_back('\0');
  return kBerOk;
}

int BerAppendConstructedHeader(std::string& buffer, std::uint8_t tag,
                               std::uint64_t content_length) {
  if (content_length > kMaxContent) return kBerNoRoom;
  codec::ByteWriter writer(buffer);
  writer.PutU8(tag);
  PutLength(writer, content_length, true);
  return kBerOk;
}

int BerWrap(std::string& buffer, std::uint8_t tag) {
  std::string header;
  if (int code = BerAppendConstructedHeader(header, tag, buffer.size()); code != kBerOk) {
    return code;
  }
  buffer.insert(0, header);
  return kBerOk;
}

}  // namespace zentrik::ldap
