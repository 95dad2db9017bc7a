#include "dav/ical/dom_walk.h"

#include "framework/text/string_helpers.h"

namespace zentrik::dom {
namespace {

bool NameMatches(const xml::XmlDomBuffer& dom, uint32_t child, std::string_view name) {
  std::string_view local = dom.ElementName(child);
  if (local == name) return true;
  return dom.QualifiedName(child) == name || dom.ExpandedName(child) == name;
}

}  // namespace

std::vector<uint32_t> Children(const xml::XmlDomBuffer& dom, uint32_t element) {
  std::vector<uint32_t> out;
  if (element == 0) return out;
  int n = dom.ChildCountOrZero(element);
  out.reserve(static_cast<size_t>(n > 0 ? n : 0));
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
