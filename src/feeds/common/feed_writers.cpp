// The shared feed markup writers and the helpers for values that came from reading.
#include "feeds/common/feed_writers.h"

#include <cstdint>

#include "framework/text/string_helpers.h"
#include "xml/xml_parser.h"

namespace zentrik::feeds {
namespace {

// Appends feed markup to a caller's string, takes apart start tags in their raw bytes, and turns
// decoded text back into markup. The Write functions append to what the string already holds and
// return 0, so a document grows by successive calls. ScanStartTag supplies
// WriteElementReplacingAttribute with a tag's exact bytes, while AppendReadText relies on
// KeptReference and Utf8Sequence to decide which input may pass through unescaped.
// DeclaredEncoding and IsUtf8Name work as a pair: an empty name from the first counts as UTF-8 in
// the second.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameStartByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameByte(unsigned char c) {
  return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Surrogates (D800 to DFFF), FFFE, FFFF and control characters other than tab, LF and CR are
// refused, so neither a kept reference nor a kept byte sequence can bring one into the output.
bool IsXmlChar(uint32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  return c <= 0x10FFFF;
}

// Length of a character reference at the start of text ("&#233;", "&#x20AC;") whose character
// lies above 255 and is one XML allows, else 0.
size_t KeptReference(std::string_view text) {
  // The shortest candidate has four characters, as in "&#9;", and the check also makes the read of
  // text[2] below valid.
  if (text.size() < 4 || text[0] != '&' || text[1] != '#') return 0;
  size_t i = 2;
  const bool hex = text[i] == 'x';
  if (hex) ++i;
  uint32_t value = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] != ';'; ++i, ++digits) {
    const char c = text[i];
    uint32_t d;
    if (c >= '0' && c <= '9') {
      d = static_cast<uint32_t>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      d = static_cast<uint32_t>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      d = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return 0;
    }
    if (digits > 8) return 0;
    value = value * (hex ? 16 : 10) + d;
  }
  // Running out of text means there was no ";", and "&#;" or "&#x;" has no digits; neither is a
  // reference.
  if (i >= text.size() || digits == 0) return 0;
  // "&#x20AC;" gives 8364 and length 8, so it is kept whole. "&#233;" gives 233 and returns 0, so
  // the caller escapes its ampersand and it is written as "&amp;#233;".
  return value > 255 && IsXmlChar(value) ? i + 1 : 0;
}

// Length of a well-formed UTF-8 sequence at the start of text, else 0.
size_t Utf8Sequence(std::string_view text) {
  // Reads byte 0 without a size check, so the text must not be empty; AppendReadText calls this
  // only with a byte in hand.
  const auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = b(0);
  size_t n;
  uint32_t value;
  uint32_t minimum;
  // Leads C0 and C1 are left out because they could only start overlong forms of ASCII characters,
  // so the minimum test matters just for the longer sequences.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, value = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, value = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, value = lead & 0x07u, minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b(i) & 0x3Fu);
  }
  // C3 A9 gives (3 << 6) | 0x29 = 233 and length 2. E0 80 80 gives 0, below the minimum of 0x800,
  // and is refused as overlong; ED A0 80 gives the surrogate D800 and is refused by IsXmlChar.
  return value >= minimum && IsXmlChar(value) ? n : 0;
}

}  // namespace

int WriteElement(std::string& out, std::string_view name, std::string_view text, bool force) {
  if (!force && text.empty()) return 0;
  out.append("<").append(name).append(">").append(text).append("</").append(name).append(">\n");
  return 0;
}

int WriteElementWithAttributes(std::string& out, std::string_view name, std::string_view text,
                               std::initializer_list<AttrPair> attrs) {
  if (text.empty()) return 0;
  out.append("<").append(name);
  for (const auto& [attr, value] : attrs) {
    if (!value.empty()) out.append(" ").append(attr).append("=\"").append(value).append("\"");
  }
  out.append(">").append(text).append("</").append(name).append(">\n");
  return 0;
}

int WriteEmptyElement(std::string& out, std::string_view name, bool self_close,
                      std::initializer_list<AttrPair> attrs) {
  out.append("<").append(name).append(" ");
  for (const auto& [attr, value] : attrs) {
    if (!value.empty()) out.append(attr).append("=\"").append(value).append("\" ");
  }
  // Without self_close the start tag stays open and no line is ended, so the caller has to write
  // the content and the end tag.
  out.append(self_close ? "/>\n" : ">");
  return 0;
}

int WriteElementReplacingAttribute(std::string& out, xml::XmlParser& parser, std::string_view name,
                                   std::string_view attr, std::string_view value) {
  const std::string* sub_tree = parser.GetSubTree();
  // The views in the scanned tag and in the content point into this copy, so it has to live until
  // the last append. Without a subtree it is empty, the scan fails, and the result is just the
  // name with the one attribute.
  const std::string markup = sub_tree ? *sub_tree : std::string();
  const StartTag tag = ScanStartTag(markup);
  out.append("<").append(name);
  bool found = false;
  if (tag.ok) {
    for (const auto& a : tag.attrs) {
      out.append(" ").append(a.name).append("=");
      // Just the first attribute of that name gets the new value, in double quotes whatever quote
      // it had before. The others keep their own quote character, since their raw values may
      // contain the other kind.
      if (a.name == attr && !found) {
        found = true;
        out.append("\"").append(value).append("\"");
      } else {
        out.push_back(a.quote);
        out.append(a.value);
        out.push_back(a.quote);
      }
    }
  }
  if (!found) out.append(" ").append(attr).append("=\"").append(value).append("\"");
  std::string_view content;
  if (tag.ok && !tag.self_closing) {
    const std::string_view rest = std::string_view(markup).substr(tag.end);
    // The last "</" belongs to the element itself, because the end tags of its children come
    // earlier. Searching from the front would cut the content at the first child's end tag.
    const size_t close = rest.rfind("</");
    if (close != std::string_view::npos) content = rest.substr(0, close);
  }
  // An element with no content comes out self-closed even if it had separate start and end tags,
  // so "<a></a>" becomes an "<a ... />" form.
  if (content.empty()) {
    out.append(" />");
  } else {
    out.append(">").append(content).append("</").append(name).append(">");
  }
  return 0;
}

// "a/b@c" with value "v" opens a, writes <b c="v" /> and then closes a. "a/b" with an empty value
// gives <a><b/></a>.
int WritePathElements(std::string& out, std::string_view path, std::string_view value) {
  // Iterative, so that a long path cannot exhaust the stack.
  std::vector<std::string_view> opened;
  while (true) {
    const size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // An empty segment ends the walk, so "a/" writes <a></a> and the value is not used. The
    // elements opened so far are still closed below.
    if (head.empty()) break;
    if (slash == std::string_view::npos) {
      std::string_view attr;
      if (const size_t at = head.find('@'); at != std::string_view::npos) {
        attr = head.substr(at + 1);
        head = head.substr(0, at);
      }
      out.append("<").append(head);
      if (!attr.empty()) {
        out.append(" ").append(attr).append("=\"").append(value).append("\" />");
      } else if (value.empty()) {
        out.append("/>");
      } else {
        out.append(">").append(value).append("</").append(head).append(">");
      }
      break;
    }
    out.append("<").append(head).append(">");
    opened.push_back(head);
    path = path.substr(slash + 1);
  }
  // End tags go out in reverse order of opening, which keeps the nesting right.
  for (auto it = opened.rbegin(); it != opened.rend(); ++it)
    out.append("</").append(*it).append(">");
  return 0;
}

// The result holds views into the given markup, which must outlive it. ok is set only once the
// closing ">" is reached; the early returns can leave a name and some attributes behind, so
// callers test ok first. For "<a b='1'/>" the end is 10 and self_closing is true.
StartTag ScanStartTag(std::string_view m) {
  StartTag tag;
  if (m.empty() || m[0] != '<') return tag;
  size_t i = 1;
  const size_t name_start = i;
  while (i < m.size() && !IsSpace(m[i]) && m[i] != '>' && m[i] != '/') ++i;
  tag.name = m.substr(name_start, i - name_start);
  while (i < m.size()) {
    while (i < m.size() && IsSpace(m[i])) ++i;
    if (i >= m.size()) return tag;
    if (m[i] == '>') {
      tag.end = i + 1;
      tag.ok = true;
      return tag;
    }
    if (m[i] == '/') {
      if (i + 1 < m.size() && m[i + 1] == '>') {
        tag.end = i + 2;
        tag.self_closing = true;
        tag.ok = true;
      }
      return tag;
    }
    const size_t attr_start = i;
    while (i < m.size() && !IsSpace(m[i]) && m[i] != '=' && m[i] != '>' && m[i] != '/') ++i;
    StartTag::Attr a;
    a.name = m.substr(attr_start, i - attr_start);
    while (i < m.size() && IsSpace(m[i])) ++i;
    if (i >= m.size() || m[i] != '=') return tag;
    ++i;
    while (i < m.size() && IsSpace(m[i])) ++i;
    if (i >= m.size() || (m[i] != '"' && m[i] != '\'')) return tag;
    a.quote = m[i++];
    // Jumping straight to the matching quote lets a value contain ">", "/" or the other quote
    // without ending the tag.
    const size_t value_end = m.find(a.quote, i);
    if (value_end == std::string_view::npos) return tag;
    a.value = m.substr(i, value_end - i);
    i = value_end + 1;
    tag.attrs.push_back(a);
  }
  return tag;
}

// Apostrophes are not escaped, so an attribute value written through this must stand in double
// quotes. When utf8 is false, bytes from 0x80 up are copied as they are.
void AppendReadText(std::string& out, std::string_view text, bool attribute, bool utf8) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      if (const size_t n = KeptReference(text.substr(i)); n > 0) {
        out.append(text.substr(i, n));
        i += n;
        continue;
      }
      out.append("&amp;");
    } else if (c == '<') {
      out.append("&lt;");
    } else if (c == '>') {
      out.append("&gt;");
    } else if (c == '"' && attribute) {
      out.append("&quot;");
    } else if (byte >= 0x80 && utf8) {
      // A valid sequence is copied whole, so its continuation bytes are never looked at one by
      // one. A lone E9 fails the test and becomes "&#233;".
      if (const size_t n = Utf8Sequence(text.substr(i)); n > 0) {
        out.append(text.substr(i, n));
        i += n;
        continue;
      }
      out.append("&#").append(std::to_string(byte)).append(";");
    } else {
      out.push_back(c);
    }
    ++i;
  }
}

std::string DeclaredEncoding(std::string_view doc) {
  if (doc.substr(0, 3) == "\xEF\xBB\xBF") doc.remove_prefix(3);
  if (doc.substr(0, 5) != "<?xml") return {};
  const size_t end = doc.find("?>");
  if (end == std::string_view::npos) return {};
  // The search stays inside the declaration, so the word "encoding" in the document's content is
  // not found. The "?>" cannot lie within the first five characters, so the length does not go
  // below zero.
  const std::string_view decl = doc.substr(5, end - 5);
  size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  at += 8;
  while (at < decl.size() && IsSpace(decl[at])) ++at;
  if (at >= decl.size() || decl[at] != '=') return {};
  ++at;
  while (at < decl.size() && IsSpace(decl[at])) ++at;
  if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return {};
  const char quote = decl[at++];
  const size_t close = decl.find(quote, at);
  if (close == std::string_view::npos) return {};
  const std::string_view name = decl.substr(at, close - at);
  if (name.empty()) return {};
  // A name starts with a letter and goes on with letters, digits, ".", "_" or "-". "ISO-8859-1"
  // passes; "8859-1" gives an empty result.
  const auto letter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
  if (!letter(name[0])) return {};
  for (const char ch : name) {
    if (!letter(ch) && !(ch >= '0' && ch <= '9') && ch != '.' && ch != '_' && ch != '-') return {};
  }
  return std::string(name);
}

// A document with no declaration, or with one that DeclaredEncoding could not use, is therefore
// handled as UTF-8.
bool IsUtf8Name(std::string_view encoding) {
  return encoding.empty() || EqualsNoCase(encoding, "utf-8") || EqualsNoCase(encoding, "utf8");
}

// Bytes from 0x80 up are accepted without decoding, and a colon may stand anywhere. "a-1" passes,
// while "1a" and an empty name fail.
bool IsXmlName(std::string_view name) {
  if (name.empty() || !IsNameStartByte(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name) {
    if (!IsNameByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace zentrik::feeds
