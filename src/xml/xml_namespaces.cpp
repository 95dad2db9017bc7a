// Prefix resolution and the attribute and namespace accessors.
#include "framework/text/small_copy.h"
#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

namespace {

// Used for the prefix xml when no pair in namespaces_ declares it.
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Cuts at the first colon only, so a:b:c gives b:c; a name without a colon comes back whole.
std::string_view AfterColon(std::string_view name) {
  size_t colon = FindByte(name, ':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

// The results are views: local_name points into qualified_name and uri into the text held by
// namespaces_ or the constant above, so they must be used before either of those changes.
int XmlPushParser::ResolveElementPrefix(std::string_view qualified_name, std::string_view& uri,
                                        std::string_view& local_name, int& ns_index) {
  size_t colon = FindByte(qualified_name, ':');
  local_name = qualified_name;
  uri = {};
  if (colon == std::string_view::npos) {
    // A name without a colon can still have a namespace. The search runs from the last pair, so a
    // later declaration hides an earlier one.
    ns_index = namespaces_.Find("", true);
    if (ns_index >= 0) uri = namespaces_.Value(static_cast<uint32_t>(ns_index));
    return kXmlOk;
  }
  std::string_view prefix = qualified_name.substr(0, colon);
  ns_index = namespaces_.Find(prefix, true);
  if (ns_index >= 0) {
    uri = namespaces_.Value(static_cast<uint32_t>(ns_index));
    local_name = qualified_name.substr(colon + 1);
    return kXmlOk;
  }
  // Tested after the list, so a declared mapping for xml wins. ns_index stays -1 here although uri
  // is set, which means the index alone does not tell whether a namespace was found.
  if (prefix == "xml") {  // bound by definition, for elements as for attributes
    uri = kXmlNamespace;
    local_name = qualified_name.substr(colon + 1);
    return kXmlOk;
  }
  std::string text = "Unknown element prefix (can't find namespace): ";
  text += prefix;
  // Without the flag the parse fails with this text. With it the sink is told and the element goes
  // on under its whole name: an unbound p:x keeps local_name p:x and an empty uri.
  if ((settings_.flags & kIgnoreBadElementPrefixes) == 0) {
    error_text_ = text;
    return kXmlUnknownElementPrefix;
  }
  if (sink_ != nullptr) sink_->Error(kXmlUnknownElementPrefix, text);
  return kXmlOk;
}

// An attribute without a prefix gets no namespace, not even the default one, unlike an element.
// For an unbound p:id the code reports the failure, but prefix p and local name id are already
// filled in.
int XmlPushParser::ResolveAttrPrefix(std::string_view name, std::string_view& prefix,
                                     std::string_view& uri, std::string_view& local_name,
                                     int& ns_index) const {
  size_t colon = FindByte(name, ':');
  ns_index = -1;
  prefix = {};
  uri = {};
  local_name = name;
  if (colon == std::string_view::npos) return kXmlOk;
  prefix = name.substr(0, colon);
  local_name = name.substr(colon + 1);
  ns_index = namespaces_.Find(prefix, true);
  if (ns_index >= 0) {
    uri = namespaces_.Value(static_cast<uint32_t>(ns_index));
    return kXmlOk;
  }
  if (prefix == "xml") {
    uri = kXmlNamespace;
    return kXmlOk;
  }
  return kXmlUnknownAttrPrefix;
}

// The accessors from here on have two sources. While a start element is being handled they read
// the live lists; at other times they read the DOM record of the current element, and the count is
// 0 when the current record is not an element.
uint32_t XmlPushParser::AttrCount() const {
  if (in_start_element_) return attributes_.Count();
  uint32_t element = dom_.Current();
  return dom_.IsRecord(element, DomTag::kElement) ? dom_.Field(element, kElemAttrCount) : 0;
}

uint32_t XmlPushParser::NamespaceCount() const {
  if (in_start_element_) return namespaces_.Count();
  uint32_t element = dom_.Current();
  return dom_.IsRecord(element, DomTag::kElement) ? dom_.Field(element, kElemNamespaceCount) : 0;
}

std::string XmlPushParser::GetAttrName(uint32_t i) const {
  if (in_start_element_) {
    return i < attributes_.Count() ? std::string(AfterColon(attributes_.Name(i))) : std::string();
  }
  return std::string(dom_.AttributeName(dom_.AttributeRecord(dom_.Current(), i)));
}

std::string XmlPushParser::GetAttrValue(uint32_t i) const {
  if (in_start_element_)
    return i < attributes_.Count() ? std::string(attributes_.Value(i)) : std::string();
  return std::string(dom_.AttributeValue(dom_.AttributeRecord(dom_.Current(), i)));
}

std::string XmlPushParser::GetAttrPrefix(uint32_t i) const {
  if (in_start_element_) {
    if (i >= attributes_.Count()) return {};
    std::string_view prefix, uri, local;
    int index;
    // The result code is ignored on purpose of the outputs: the prefix is set even when no
    // namespace is bound to it.
    ResolveAttrPrefix(attributes_.Name(i), prefix, uri, local, index);
    return std::string(prefix);
  }
  uint32_t attr = dom_.AttributeRecord(dom_.Current(), i);
  return std::string(dom_.NamespacePrefix(dom_.AttributeNamespace(attr)));
}

std::string XmlPushParser::GetAttrNamespace(uint32_t i) const {
  if (in_start_element_) {
    if (i >= attributes_.Count()) return {};
    std::string_view prefix, uri, local;
    int index;
    // An unbound prefix and a missing one both give an empty text here.
    ResolveAttrPrefix(attributes_.Name(i), prefix, uri, local, index);
    return std::string(uri);
  }
  uint32_t attr = dom_.AttributeRecord(dom_.Current(), i);
  return std::string(dom_.NamespaceUri(dom_.AttributeNamespace(attr)));
}

std::string XmlPushParser::GetNamespaceUri(uint32_t i) const {
  if (in_start_element_)
    return i < namespaces_.Count() ? std::string(namespaces_.Value(i)) : std::string();
  // The DOM branch looks the index up among the namespaces in scope at the current element, not in
  // the live list.
  return std::string(dom_.NamespaceUri(dom_.NamespaceRecordInScope(static_cast<int>(i))));
}

std::string XmlPushParser::GetNamespacePrefix(uint32_t i) const {
  if (in_start_element_)
    return i < namespaces_.Count() ? std::string(namespaces_.Name(i)) : std::string();
  return std::string(dom_.NamespacePrefix(dom_.NamespaceRecordInScope(static_cast<int>(i))));
}

}  // namespace zentrik::xml
