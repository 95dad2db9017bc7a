#include "framework/text/encoders.h"

#include <utility>

#include "framework/text/string_helpers.h"
#include "framework/text/text_limits.h"

namespace zentrik {
namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexLower[] = "0123456789abcdef";
constexpr char kHexUpper[] = "0123456789ABCDEF";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

void AppendPercent(std::string& out, uint8_t byte) {
  out.push_back('%');
  out.push_back(kHexUpper[byte >> 4]);
  out.push_back(kHexUpper[byte & 15]);
}

constexpr UrlKeepTable MakeFormValueTable() {
  UrlKeepTable table{};
  for (int c = 32; c < 128; ++c) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '*' || c == '@';
    table[c - 32] = keep ? 1 : 0;
  }
  return table;
}

constexpr UrlKeepTable kFormValueTable = MakeFormValueTable();

}  // namespace

int Base64EncodeAppend(std::string& out, std::string_view bytes, bool line_breaks,
                       int line_length) {
  const std::size_t per_line = (line_length > 0 && line_length % 4 == 0)
                                   ? static_cast<std::size_t>(line_length) / 4 * 3
                                   : 48;
  const std::size_t groups = (bytes.size() + 2) / 3;
  const std::size_t breaks = (line_breaks && !bytes.empty()) ? (bytes.size() - 1) / per_line : 0;
  if (groups > kMaxTextLength / 4 || !CanGrowBy(out.size(), groups * 4 + breaks * 2)) {
    return kOutOfMemory;
  }
  out.reserve(out.size() + groups * 4 + breaks * 2);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    if (line_breaks && i != 0 && i % per_line == 0) out.append("\r\n");
    const std::size_t left = bytes.size() - i;
    const uint32_t bits = (Byte(bytes[i]) << 16) | (left > 1 ? Byte(bytes[i + 1]) << 8 : 0) |
                          (left > 2 ? Byte(bytes[i + 2]) : 0);
    out.push_back(kBase64Alphabet[(bits >> 18) & 63]);
    out.push_back(kBase64Alphabet[(bits >> 12) & 63]);
    out.push_back(left > 1 ? kBase64Alphabet[(bits >> 6) & 63] : '=');
    out.push_back(left > 2 ? kBase64Alphabet[bits & 63] : '=');
  }
  return kOk;
}

int Base64DecodeInPlace(std::string& text) {
  // Bytes are written as soon as their 8 bits are complete, so the output never overtakes the
  // input and an unpadded tail ('TWE') gives the same bytes as a padded one.
  std::size_t written = 0;
  uint32_t bits = 0;
  int bit_count = 0;
  int in_group = 0;
  for (const char c : text) {
    if (c == '\0') break;
    if (c == '=') {
      // A lone character before the padding still gives its partial byte.
      if (in_group == 1) text[written++] = static_cast<char>((bits << 2) & 0xFF);
      break;
    }
    const int value = Base64Value(c);
    if (value < 0) continue;
    bits = ((bits << 6) | static_cast<uint32_t>(value)) & 0xFFFF;
    bit_count += 6;
    in_group = (in_group + 1) % 4;
    if (bit_count >= 8) {
      bit_count -= 8;
      text[written++] = static_cast<char>((bits >> bit_count) & 0xFF);
    }
  }
  text.resize(written);
  return kOk;
}

int HexEncodeLowerAppend(std::string& out, std::string_view bytes) {
  if (bytes.size() > kMaxTextLength / 2 || !CanGrowBy(out.size(), bytes.size() * 2)) {
    return kOutOfMemory;
  }
  out.reserve(out.size() + bytes.size() * 2);
  for (const char c : bytes) {
    out.push_back(kHexLower[Byte(c) >> 4]);
    out.push_back(kHexLower[Byte(c) & 15]);
  }
  return kOk;
}

int HexEncodeUpperInPlace(std::string& text) {
  if (text.size() > kMaxTextLength / 2) return kOutOfMemory;
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    hex.push_back(kHexUpper[Byte(c) >> 4]);
    hex.push_back(kHexUpper[Byte(c) & 15]);
  }
  text = std::move(hex);
  return kOk;
}

int HexPairToInt(std::string_view pair) {
  if (pair.empty()) return -1;
  const int high = HexDigit(pair[0]);
  if (high < 0 || pair.size() < 2) return -1;
  const int low = HexDigit(pair[1]);
  return low < 0 ? -1 : high * 16 + low;
}

uint8_t HexPairToByte(std::string_view pair) {
  return static_cast<uint8_t>(HexPairToInt(pair) & 0xFF);
}

int XmlEscapeAppend(std::string& out, std::string_view text) {
  std::string escaped;
  for (const char c : UpToNul(text)) {
    switch (c) {
      case '&':
        escaped.append("&amp;");
        break;
      case '<':
        escaped.append("&lt;");
        break;
      case '>':
        escaped.append("&gt;");
        break;
      case '\'':
        escaped.append("&apos;");
        break;
      case '"':
        escaped.append("&quot;");
        break;
      case '\t':
      case '\n':
      case '\r':
        escaped.push_back(c);
        break;
      default:
        if (Byte(c) < 32 || Byte(c) > 127) {
          escaped.append("&#").append(std::to_string(Byte(c))).push_back(';');
        } else {
          escaped.push_back(c);
        }
    }
  }
  if (!CanGrowBy(out.size(), escaped.size())) return kOutOfMemory;
  out.append(escaped);
  return kOk;
}

int UrlEncodeWithTable(std::string& out, std::string_view text, const UrlKeepTable& table) {
  text = UpToNul(text);
  std::size_t size = 0;
  for (const char c : text) {
    const uint8_t b = Byte(c);
    size += (b >= 32 && b < 128 && (table[b - 32] & 1)) ? 1 : 3;
  }
  if (!CanGrowBy(out.size(), size)) return kOutOfMemory;
  out.reserve(out.size() + size);
  for (const char c : text) {
    const uint8_t b = Byte(c);
    if (b >= 32 && b < 128 && (table[b - 32] & 1)) {
      out.push_back(c);
    } else {
      AppendPercent(out, b);
    }
  }
  return kOk;
}

int UrlEncodeAppend(std::string& out, std::string_view text) {
  return UrlEncodeWithTable(out, text, kFormValueTable);
}

}  // namespace zentrik
