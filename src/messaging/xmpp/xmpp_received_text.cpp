/*
 * Rewrites numeric character references in received markup as UTF-8 text. A left-to-right scan
 * copies comments, CDATA sections and processing instructions whole, tries each "&#" elsewhere as
 * a reference, and copies other bytes singly. A parsed code point comes out as a named reference
 * if it is a markup character, otherwise as its UTF-8 bytes. Nothing is shared between calls, and
 * text without "&#" is returned as a plain copy.
 */
#include "messaging/xmpp/xmpp_received_text.h"

#include <cstdint>

namespace zentrik::xmpp {
namespace {

// Picks the sequence length by the size of the code point: 0x20AC is below 0x10000, so it becomes
// the three bytes E2 82 AC. The caller passes only values that ParseReference accepted.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point of the reference "&#...;" at the start of `text` and its length, or 0.
std::size_t ParseReference(std::string_view text, uint32_t& value) {
  // Skips the "&#" that the caller has already matched. "&#x20AC;" gives 0x20AC and length 8, the
  // semicolon included.
  std::size_t i = 2;
  const bool hex = text.size() > i && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  const std::size_t digits = i;
  value = 0;
  for (; i < text.size() && text[i] != ';'; ++i) {
    const char c = text[i];
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    // The range is tested before the multiplication, so at most 0x10FFFF * 16 + 15 is computed and
    // a long run of digits cannot wrap round 32 bits.
    if (d < 0 || value > 0x10FFFF) return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
  }
  // Rejects a reference without digits, such as "&#;" or "&#x;", and one whose semicolon never
  // comes.
  if (i == digits || i >= text.size()) return 0;
  // Zero, surrogate halves and values above 0x10FFFF name no character, so the caller leaves their
  // text alone.
  const bool character = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
  return character ? i + 1 : 0;
}

std::string_view NamedReference(uint32_t c) {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    default:
      return {};
  }
}

}  // namespace

std::string ResolveCharacterReferences(std::string_view markup) {
  if (markup.find("&#") == std::string_view::npos) return std::string(markup);
  // Sections whose text is not markup: a reference inside them is text as it stands.
  static constexpr std::pair<std::string_view, std::string_view> kVerbatim[] = {
      {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  std::string out;
  out.reserve(markup.size());
  std::size_t i = 0;
  while (i < markup.size()) {
    const std::string_view rest = markup.substr(i);
    bool skipped = false;
    for (const auto& [open, close] : kVerbatim) {
      if (!rest.starts_with(open)) continue;
      // The search starts behind the opening mark, so the dashes of "<!-->" do not also count as
      // its end. A section that is never closed runs to the end of the input.
      const std::size_t end = rest.find(close, open.size());
      const std::size_t n = end == std::string_view::npos ? rest.size() : end + close.size();
      out.append(rest.substr(0, n));
      i += n;
      skipped = true;
      break;
    }
    if (skipped) continue;
    uint32_t value = 0;
    const std::size_t n = rest.starts_with("&#") ? ParseReference(rest, value) : 0;
    if (n == 0) {
      out += markup[i++];
      continue;
    }
    // Written as a bare character, "&#60;" would open a tag when the stanza is parsed; as "&lt;"
    // it stays text.
    const std::string_view named = NamedReference(value);
    if (named.empty()) {
      AppendUtf8(out, value);
    } else {
      out.append(named);
    }
    i += n;
  }
  return out;
}

}  // namespace zentrik::xmpp
