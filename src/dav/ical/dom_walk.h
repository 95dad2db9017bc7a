#pragma once
// Small walks over a parsed DOM by element offset. Each reads a parent's children in turn, so a
// pass over n children stays linear.

#include <cstdint>
#include <string_view>
#include <vector>

#include "xml/xml_dom_buffer.h"

namespace zentrik::dom {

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
