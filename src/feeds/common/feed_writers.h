#pragma once
// Markup writers that both feed engines build their documents with. They write names, values
// and texts exactly as given: a caller passes text that is already fit to stand in XML. Lines
// that a writer ends, it ends with LF.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrik::xml {
class XmlParser;
}

namespace zentrik::feeds {

using AttrPair = std::pair<std::string_view, std::string_view>;

// "<name>text</name>" and LF; nothing when the text is empty unless forced.
int WriteElement(std::string& out, std::string_view name, std::string_view text, bool force);
// As WriteElement with the non-empty attributes on the start tag; nothing for an empty text.
int WriteElementWithAttributes(std::string& out, std::string_view name, std::string_view text,
                               std::initializer_list<AttrPair> attrs);
// "<name " and each non-empty attribute followed by a space, then "/>" and LF, or ">" alone.
int WriteEmptyElement(std::string& out, std::string_view name, bool self_close,
                      std::initializer_list<AttrPair> attrs);
// The parser's current element again, its start tag copied byte for byte with one attribute set
// to `value` (added when missing) and its content copied unchanged.
int WriteElementReplacingAttribute(std::string& out, xml::XmlParser& parser, std::string_view name,
                                   std::string_view attr, std::string_view value);
// Nested elements for "a/b/c" or "a/b@attr" holding the value. The path is not checked.
int WritePathElements(std::string& out, std::string_view path, std::string_view value);

// A start tag in its original bytes: its name and its attributes with their raw (still escaped)
// values.
struct StartTag {
  struct Attr {
    std::string_view name;
    std::string_view value;
    char quote = '"';
  };
  std::string_view name;
  std::vector<Attr> attrs;
  size_t end = 0;  // offset just after the tag's ">"
  bool self_closing = false;
  bool ok = false;
};
StartTag ScanStartTag(std::string_view markup);

// Writes a value that came from reading a document, where the parser has decoded entities and
// CDATA: markup characters are escaped again, references to characters the parser could not
// decode stay, and in a UTF-8 document a byte that starts no valid sequence becomes a
// reference to the character it stood for.
void AppendReadText(std::string& out, std::string_view text, bool attribute, bool utf8);

// The encoding named by the document's XML declaration when it is a valid name, else empty.
std::string DeclaredEncoding(std::string_view document);
bool IsUtf8Name(std::string_view encoding);

// True for a name that XML accepts for an element or attribute.
bool IsXmlName(std::string_view name);

}  // namespace zentrik::feeds
