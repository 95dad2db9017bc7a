/*
 * Parses XML text into the parser's DOM and looks up elements and attributes by name. Element 0
 * means none: FirstChild gives it for a missing child, and Children, FirstChild and ChildText
 * accept it, so lookups can be chained without tests between them. Texts come back as views that
 * own nothing, so a caller must copy what has to outlive the DOM.
 */
#include "dav/ical/dom_walk.h"

#include "framework/text/string_helpers.h"
#include "xml/xml_codes.h"

namespace zentrik::dom {
namespace {

// Accepts any of three spellings, so a caller may pass the name as ElementName gives it, the
// qualified name or the expanded one.
bool NameMatches(const xml::XmlDomBuffer& dom, uint32_t child, std::string_view name) {
  std::string_view local = dom.ElementName(child);
  if (local == name) return true;
  return dom.QualifiedName(child) == name || dom.ExpandedName(child) == name;
}

}  // namespace

int Parse(xml::XmlParser& parser, std::string_view text, std::string& error_text) {
  parser.Reset();
  parser.ResetCore();
  auto& settings = parser.Core().Settings();
  settings.validate = true;
  settings.build_dom = true;
  settings.keep_original_text = true;
  int code = parser.Input(text);
  if (code == 0) code = parser.Flush(true);
  // These two codes count as success, so 0 does not promise exactly one root; a caller still has
  // to check what it finds there.
  if (code == xml::kXmlNoDom || code == xml::kXmlSeveralRoots) code = 0;
  if (code != 0) error_text = parser.last_error_text();
  return code;
}

std::vector<uint32_t> Children(const xml::XmlDomBuffer& dom, uint32_t element) {
  std::vector<uint32_t> out;
  if (element == 0) return out;
  int n = dom.ChildCountOrZero(element);
  out.reserve(static_cast<size_t>(n > 0 ? n : 0));
  // Children are numbered from 1, unlike attributes, which AttributeNoCase counts from 0.
  for (int k = 1; k <= n; ++k) {
    uint32_t child = dom.ChildElement(element, k);
    if (child == 0) break;
    out.push_back(child);
  }
  return out;
}

uint32_t FirstChild(const xml::XmlDomBuffer& dom, uint32_t element, std::string_view name) {
  if (element == 0) return 0;
  int n = dom.ChildCountOrZero(element);
  for (int k = 1; k <= n; ++k) {
    uint32_t child = dom.ChildElement(element, k);
    if (child == 0) break;
    if (NameMatches(dom, child, name)) return child;
  }
  return 0;
}

std::string_view ChildText(const xml::XmlDomBuffer& dom, uint32_t element, std::string_view name) {
  uint32_t child = FirstChild(dom, element, name);
  return child == 0 ? std::string_view() : dom.ElementText(child);
}

std::string_view AttributeNoCase(const xml::XmlDomBuffer& dom, uint32_t element,
                                 std::string_view name) {
  uint32_t count = dom.Field(element, xml::kElemAttrCount);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t attr = dom.AttributeRecord(element, i);
    if (attr == 0) break;
    if (EqualsNoCase(dom.AttributeName(attr), name)) return dom.AttributeValue(attr);
  }
  return {};
}

}  // namespace zentrik::dom
