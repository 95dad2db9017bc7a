/*
 * Answers the component's property getters and setters straight from the parser core. Indexed
 * getters validate their signed index first and end in IndexFailed when it is refused; a valid one
 * is then cast to unsigned or handed to the DOM buffer. Element getters read the record the DOM
 * buffer calls current, so their answers follow whichever record that is. The setters for DOM
 * building and validation each adjust the other setting, because one depends on the other.
 */
#include "xml/xmlp_engine.h"

#include "framework/error_codes.h"

namespace zentrik::xml {

XmlpEngine::XmlpEngine() {
  XmlParserSettings& settings = Core().Settings();
  settings.build_dom = true;
  settings.validate = true;
  settings.flush_text_at_line_end = true;
  SetXPath("");
}

// BuildDOM relies on the element depth that only validation keeps, so the two go together.
void XmlpEngine::SetBuildDom(bool on) {
  Core().Settings().build_dom = on;
  // Validation without a DOM is allowed, so switching DOM building off leaves it as it was.
  if (on) Core().Settings().validate = true;
}

void XmlpEngine::SetValidate(bool on) {
  Core().Settings().validate = on;
  if (!on) Core().Settings().build_dom = false;
}

std::string XmlpEngine::IndexFailed() {
  set_last_error_code(kIndexOutOfRange);
  return {};
}

std::string XmlpEngine::NamespacePrefix(int i) {
  std::optional<std::string> prefix = GetNamespacePrefix(i);
  return prefix ? std::move(*prefix) : IndexFailed();
}

std::string XmlpEngine::NamespaceUri(int i) {
  if (CheckNamespaceIndex(i) != 0) return IndexFailed();
  return Core().GetNamespaceUri(static_cast<uint32_t>(i));
}

std::string XmlpEngine::AttrName(int i) {
  if (CheckAttrIndex(i) != 0) return IndexFailed();
  return Core().GetAttrName(static_cast<uint32_t>(i));
}

std::string XmlpEngine::AttrNamespace(int i) {
  if (CheckAttrIndex(i) != 0) return IndexFailed();
  return Core().GetAttrNamespace(static_cast<uint32_t>(i));
}

std::string XmlpEngine::AttrPrefix(int i) {
  if (CheckAttrIndex(i) != 0) return IndexFailed();
  return Core().GetAttrPrefix(static_cast<uint32_t>(i));
}

std::string XmlpEngine::AttrValue(int i) {
  if (CheckAttrIndex(i) != 0) return IndexFailed();
  return Core().GetAttrValue(static_cast<uint32_t>(i));
}

int XmlpEngine::ChildCount() const {
  const XmlDomBuffer& dom = Core().Dom();
  return dom.ChildCountOrZero(dom.Current());
}

std::string XmlpEngine::ChildName(int i) {
  std::optional<std::string> name = GetChildName(i);
  return name ? std::move(*name) : IndexFailed();
}

std::string XmlpEngine::ChildNamespace(int i) {
  if (CheckChildIndex(i) != 0) return IndexFailed();
  // A valid index whose child has no namespace reads as an empty text without going through
  // IndexFailed, so the error code tells the two cases apart.
  return std::string(Core().Dom().GetChildNamespaceUri(i).value_or(std::string_view()));
}

std::string XmlpEngine::ChildPrefix(int i) {
  if (CheckChildIndex(i) != 0) return IndexFailed();
  return std::string(Core().Dom().GetChildPrefix(i).value_or(std::string_view()));
}

std::string XmlpEngine::ChildText(int i) {
  if (CheckChildIndex(i) != 0) return IndexFailed();
  return std::string(Core().Dom().GetChildText(i).value_or(std::string_view()));
}

std::string XmlpEngine::ElementNamespace() const {
  const XmlDomBuffer& dom = Core().Dom();
  return std::string(dom.NamespaceUri(dom.Field(dom.Current(), kElemNamespace)));
}

std::string XmlpEngine::ElementPrefix() const {
  const XmlDomBuffer& dom = Core().Dom();
  return std::string(dom.NamespacePrefix(dom.Field(dom.Current(), kElemNamespace)));
}

std::string XmlpEngine::ParentName() const {
  const XmlDomBuffer& dom = Core().Dom();
  // The parent field is read only from an element record; with any other current record the answer
  // is empty and no error code is set here.
  if (!dom.IsRecord(dom.Current(), DomTag::kElement)) return {};
  return std::string(dom.ElementName(dom.Field(dom.Current(), kElemParent)));
}

std::string XmlpEngine::ElementText() const {
  const XmlDomBuffer& dom = Core().Dom();
  return std::string(dom.ElementText(dom.Current()));
}

std::string XmlpEngine::SubTree() {
  const std::string* text = GetSubTree();
  return text != nullptr ? *text : std::string();
}

int XmlpEngine::AttrMethod(std::string_view name, std::string* value) {
  std::string found;
  // The caller's text is replaced even when the lookup fails, so an old value never survives next
  // to a non-zero code.
  int rc = Attr(name, found);
  *value = std::move(found);
  return rc;
}

}  // namespace zentrik::xml
