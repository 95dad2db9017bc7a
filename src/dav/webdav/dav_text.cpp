#include "dav/webdav/dav_text.h"

#include <array>
#include <cstdint>

#include "platform/codepage.h"

namespace zentrik::dav {
namespace {

struct Entity {
  std::string_view name;
  char value;
};
constexpr std::array<Entity, 5> kEntities{{
    {"lt", '<'},
    {"gt", '>'},
    {"amp", '&'},
    {"apos", '\''},
    {"quot", '"'},
}};
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The characters a document may hold; a reference to any other is no reference at all.
bool IsXmlChar(uint64_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= kMaxCodePoint);
}

// The code point of a numeric reference "&#...;" at the start of `text`, with its length;
// 0 when there is none there.
size_t NumericReference(std::string_view text, uint32_t& code_point) {
  if (text.size() < 4 || text[0] != '&' || text[1] != '#') return 0;
  const bool hex = text[2] == 'x' || text[2] == 'X';
  size_t i = hex ? 3 : 2;
  const size_t first = i;
  uint64_t value = 0;
  for (; i < text.size() && text[i] != ';'; ++i) {
    const int digit = hex ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    if (value > kMaxCodePoint) return 0;
  }
  if (i == first || i >= text.size()) return 0;
  if (!IsXmlChar(value)) return 0;
  code_point = static_cast<uint32_t>(value);
  return i + 1;
}

// The length of a predefined entity at the start of `text`, its character in `value`.
size_t NamedReference(std::string_view text, char& value) {
  for (const Entity& e : kEntities) {
    if (text.size() >= e.name.size() + 2 && text.substr(1, e.name.size()) == e.name &&
        text[e.name.size() + 1] == ';') {
      value = e.value;
      return e.name.size() + 2;
    }
  }
  return 0;
}

void AppendCodePoint(std::string& out, uint32_t cp, unsigned code_page) {
  std::u16string wide;
  if (cp < 0x10000) {
    wide.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    wide.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    wide.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
  out.append(platform::FromUtf16(wide, code_page));
}

}  // namespace

void DecodeXmlEntities(std::string& out, std::string_view text, unsigned code_page) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) break;
    out.append(text.substr(i, amp - i));
    const std::string_view rest = text.substr(amp);
    char value = 0;
    uint32_t code_point = 0;
    if (const size_t n = NamedReference(rest, value); n != 0) {
      out.push_back(value);
      i = amp + n;
    } else if (const size_t m = NumericReference(rest, code_point); m != 0) {
      AppendCodePoint(out, code_point, code_page);
      i = amp + m;
    } else {
      out.push_back('&');
      i = amp + 1;
    }
  }
  if (i < text.size()) out.append(text.substr(i));
}

void AppendEscapedXml(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    char value = 0;
    uint32_t code_point = 0;
    switch (c) {
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      case '&': {
        const std::string_view rest = text.substr(i);
        if (NamedReference(rest, value) != 0 || NumericReference(rest, code_point) != 0)
          out.push_back('&');
        else
          out.append("&amp;");
        break;
      }
      default:
        out.push_back(c);
    }
  }
}

}  // namespace zentrik::dav
