#pragma once
// Small walks over a parsed DOM by element offset. Each reads a parent's children in turn, so a
// pass over n children stays linear.

#include <cstdint>
#include <string_view>
#include <vector>

#include "xml/xml_dom_buffer.h"
#include "xml/xml_parser.h"

namespace zentrik::dom {

// Parses the whole text into the parser's DOM (the input kept, so that markup can be read
// back); 0, or the parser's code with its text in error_text. A text without markup fails
// nothing.
int Parse(xml::XmlParser& parser, std::string_view text, std::string& error_text);

// The offsets of the element's child elements, in document order; none for element 0.
std::vector<uint32_t> Children(const xml::XmlDomBuffer& dom, uint32_t element);
// The first child matching the name (local, prefixed or namespace-qualified); 0 when none.
uint32_t FirstChild(const xml::XmlDomBuffer& dom, uint32_t element, std::string_view name);
// The text of that child; empty when there is none.
std::string_view ChildText(const xml::XmlDomBuffer& dom, uint32_t element, std::string_view name);
// The value of the element's attribute whose name equals the given one ignoring case.
std::string_view AttributeNoCase(const xml::XmlDomBuffer& dom, uint32_t element,
                                 std::string_view name);

}  // namespace zentrik::dom
