// Start and end tags: open elements, attributes, namespace scopes and their DOM records.
#include <algorithm>
#include <utility>

#include "framework/text/small_copy.h"
#include "framework/text/string_helpers.h"
#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

// The list keeps a space on both sides of each name, so wrapping the searched name in spaces
// matches whole names only: in " br hr " the name "br" is found but "b" is not. Case matters.
bool XmlPushParser::InSgmlTags(std::string_view name) const {
  std::string spaced;
  spaced.reserve(name.size() + 2);
  spaced += ' ';
  spaced += name;
  spaced += ' ';
  return sgml_tags_.find(spaced) != std::string::npos;
}

void XmlPushParser::AddSgmlTag(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  if (InSgmlTags(name)) return;
  // Only the first name adds the leading space; later ones share the previous trailing space, so
  // "br" then "hr" gives " br hr ".
  if (sgml_tags_.empty()) sgml_tags_ += ' ';
  sgml_tags_ += name;
  sgml_tags_ += ' ';
}

// Inserts the end tag into the kept text just before the markup being handled, then moves both
// offsets by its length so they still name the same bytes: "</p>" shifts them by 4.
void XmlPushParser::PlaceSynthesizedEndTag(std::string_view name) {
  if (!settings_.keep_original_text) return;
  FlushKept();
  std::string tag = "</";
  tag += name;
  tag += '>';
  // Clamped because insert throws for a position beyond the end of the string.
  size_t at = std::min<size_t>(markup_start_, kept_text_.size());
  kept_text_.insert(at, tag);
  markup_start_ += static_cast<uint32_t>(tag.size());
  position_ += static_cast<uint32_t>(tag.size());
}

// Pending text is flushed first so that it lands before the new tag. Here and below, the
// generation is captured before anything that can call the sink; if it has changed afterwards, the
// parser was reset and the step must stop without touching the new state.
int XmlPushParser::BeginStartTag(std::string_view name) {
  uint32_t generation = generation_;
  if (int rc = FlushText(TextFlush::kPlain)) return rc;
  if (WasReset(generation)) return kXmlOk;
  if (sgml_tags_.empty()) {
    element_name_.Assign(name);
  } else {
    // The previous name is the last start element, which may need closing first.
    std::string last_start(element_name_.View());
    element_name_.Assign(name);
    if (!last_start.empty() && !InSgmlTags(last_start)) {
      if (int rc = CloseLastStartElement(std::move(last_start))) return rc;
      if (WasReset(generation)) return kXmlOk;
    }
  }
  // Marked after the closing above, whose text record belongs before this tag's records.
  dom_.MarkTagStart();
  token_.clear();
  attr_name_.clear();
  return kXmlOk;
}

void XmlPushParser::EndAttrName(std::string_view name) {
  attr_name_.Assign(name);
  token_.clear();
}

// While validating, xmlns attributes become namespace declarations and are not added to the
// attribute list; everything else waits there until StartElement.
int XmlPushParser::EndAttribute(std::string_view value) {
  if (attr_name_.empty()) {
    token_.clear();
    return kXmlOk;
  }
  if (settings_.validate && attr_name_.View().starts_with("xmlns")) {
    // "xmlns:a" leaves the prefix "a", and plain "xmlns" leaves an empty one.
    std::string_view prefix = attr_name_.View().substr(5);
    if (prefix.starts_with(':')) prefix.remove_prefix(1);
    if (namespaces_.Add(prefix, value) != 0) {
      return LimitReached("Too many namespace declarations in scope: the limit is 256.");
    }
    uint32_t entry = namespaces_.Count();
    // The element is pushed only later, in StartElement, hence the + 1: with two elements open the
    // declaration belongs to depth 3 and ends with that element.
    namespace_depth_[entry - 1] = open_elements_.Count() + 1;
    if (settings_.build_dom) {
      dom_.AddNamespaceRecord(prefix, value, entry);
    } else {
      dom_.ForgetNamespaceEntry(entry);
    }
    if (sink_ != nullptr) {
      uint32_t generation = generation_;
      if (int rc = sink_->StartPrefixMapping(namespaces_.Name(entry - 1),
                                             namespaces_.Value(entry - 1))) {
        return rc;
      }
      if (WasReset(generation)) return kXmlOk;
    }
  } else if (attributes_.Add(attr_name_, value) != 0) {
    return LimitReached("Too many attributes in one element: the limit is 256.");
  }
  attr_name_.clear();
  token_.clear();
  return kXmlOk;
}

// The tag's own declarations are already in scope, added by EndAttribute, so they apply to the
// element's prefix. The name is pushed first because RecordElement takes the element's depth from
// the open-element count.
int XmlPushParser::StartElement(bool empty) {
  if (settings_.validate) {
    if (open_elements_.Add(element_name_) != 0) {
      return LimitReached("Elements nested too deeply: the limit is 256 levels.");
    }
  }
  std::string_view qualified = element_name_;
  std::string_view uri;
  std::string_view local = qualified;
  int ns_index = -1;
  if (!settings_.validate && EqualsNoCase(qualified, "SCRIPT")) raw_script_ = true;
  uint32_t generation = generation_;
  if (settings_.validate) {
    if (int rc = ResolveElementPrefix(qualified, uri, local, ns_index)) return rc;
    if (WasReset(generation)) return kXmlOk;
  }
  if (sink_ != nullptr) {
    in_start_element_ = true;
    int rc = sink_->StartElement(uri, local, qualified, empty ? 1 : 0);
    // After a reset the sink's own result is returned and the flag is left alone.
    if (WasReset(generation)) return rc;
    in_start_element_ = false;
    if (rc != 0) return rc;
  }
  if (settings_.build_dom) {
    // Without a declaration behind it (the built-in xml prefix) no record carries the
    // prefix, so the element keeps its whole name.
    if (int rc = RecordElement(ns_index < 0 ? qualified : local, ns_index, empty)) return rc;
    if (WasReset(generation)) return kXmlOk;
  }
  // Cleared only now because RecordElement reads the list.
  attributes_.Clear();
  // An empty element's end reads the name still; its end clears it.
  if (sgml_tags_.empty() && !empty) element_name_.clear();
  return kXmlOk;
}

// Writes the element record and directly behind it its attributes, the layout CheckRecordLinks
// demands. Entry numbers count from 1, so index -1 becomes 0, "no namespace", and index 0 becomes
// entry 1.
int XmlPushParser::RecordElement(std::string_view local_name, int ns_index, bool empty) {
  uint32_t attr_count = attributes_.Count();
  dom_.AddElementRecord(local_name, open_elements_.Count(), static_cast<uint32_t>(ns_index + 1),
                        namespaces_.Count(), empty, attr_count, markup_start_, position_);
  for (uint32_t i = 0; i < attr_count; ++i) {
    std::string_view prefix, uri, local;
    int index = -1;
    std::string_view name = attributes_.Name(i);
    if (ResolveAttrPrefix(name, prefix, uri, local, index) == kXmlUnknownAttrPrefix) {
      std::string text = "Unknown attribute prefix (can't find namespace): ";
      text += prefix;
      if ((settings_.flags & kIgnoreBadAttributePrefixes) == 0) {
        error_text_ = text;
        return kXmlUnknownAttrPrefix;
      }
      // When tolerated, the attribute keeps its whole name, prefix included; the sink hears of it,
      // but its result is ignored.
      local = name;
      if (sink_ != nullptr) {
        uint32_t generation = generation_;
        sink_->Error(kXmlUnknownAttrPrefix, text);
        if (WasReset(generation)) return kXmlOk;
      }
    }
    dom_.AddAttributeRecord(local, attributes_.Value(i), static_cast<uint32_t>(index + 1));
  }
  return kXmlOk;
}

int XmlPushParser::EmptyElement() {
  uint32_t generation = generation_;
  if (int rc = StartElement(true)) return rc;
  if (WasReset(generation)) return kXmlOk;
  return EndElement(true, false, element_name_);
}

// By value: callers pass element_name_, which the end-element handling below changes.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int XmlPushParser::CloseLastStartElement(std::string name) {
  PlaceSynthesizedEndTag(name);
  return EndElement(false, true, name);
}

// `name` stays readable through the step: it lies in the input being fed, in Token, in
// ElementName (which clearing leaves in place) or in the caller's copy.
int XmlPushParser::EndElement(bool empty, bool synthesized, std::string_view name) {
  uint32_t generation = generation_;
  if (int rc = FlushText(TextFlush::kPlain)) return rc;
  if (WasReset(generation)) return kXmlOk;
  // An unlisted start tag is closed before a differing end tag. With only "p" listed,
  // "<p><br></p>" gets "</br>" before "</p>" is handled. The nested call is synthesized and skips
  // this branch, so it goes one level deep.
  if (!synthesized && !sgml_tags_.empty() && !element_name_.empty()) {
    if (!InSgmlTags(element_name_) && !SameBytes(element_name_, name)) {
      if (int rc = CloseLastStartElement(std::string(element_name_.View()))) return rc;
      if (WasReset(generation)) return kXmlOk;
    }
  }
  if (!synthesized) element_name_.clear();
  std::string_view qualified = name;
  std::string_view uri;
  std::string_view local = qualified;
  int ns_index = -1;
  if (!settings_.validate) {
    if (raw_script_ && EqualsNoCase(qualified, "SCRIPT")) raw_script_ = false;
  } else {
    if (int rc = ResolveElementPrefix(qualified, uri, local, ns_index)) return rc;
    if (WasReset(generation)) return kXmlOk;
  }
  if (sink_ != nullptr) {
    if (int rc = sink_->EndElement(uri, local, qualified, empty ? 1 : 0)) return rc;
    if (WasReset(generation)) return kXmlOk;
  }
  uint32_t depth = open_elements_.Count();
  if (settings_.validate && depth == 0) {
    // An end tag with nothing open: no list entry or record may be touched.
    error_text_ = "Unbalanced element tag: ";
    error_text_ += qualified;
    return kXmlUnbalancedTag;
  }
  // Without validation StartElement opens no entry, so the depth can be 0 here and there is no
  // record to finish.
  if (settings_.build_dom && depth > 0) {
    // Text gathered for the element is written as one record when it closes.
    ShortText& text = open_elements_.Value(depth - 1);
    if (!text.empty()) {
      dom_.AddTextRecord(depth, text);
      text.clear();
    }
    dom_.EndElementRecord(depth, position_, markup_start_);
  }
  if (settings_.validate) {
    // Compared byte for byte, so case matters. The sink has already been told of the end tag by
    // then.
    if (!SameBytes(open_elements_.Name(depth - 1), qualified)) {
      error_text_ = "Unbalanced element tag: ";
      error_text_ += qualified;
      return kXmlUnbalancedTag;
    }
    if (int rc = EndNamespaceScope(depth)) return rc;
    if (WasReset(generation)) return kXmlOk;
    open_elements_.RemoveLast();
  }
  // A synthesized end leaves Token to the tag that made it.
  if (!synthesized) token_.clear();
  return kXmlOk;
}

// Drops declarations from the newest back while they belong to this depth or deeper: with depths
// 1, 2, 2, closing depth 2 removes entries 3 and 2 and keeps 1. Each is removed last because the
// sink call still reads its prefix.
int XmlPushParser::EndNamespaceScope(uint32_t depth) {
  uint32_t generation = generation_;
  while (namespaces_.Count() > 0 && namespace_depth_[namespaces_.Count() - 1] >= depth) {
    uint32_t entry = namespaces_.Count();
    if (sink_ != nullptr) {
      if (int rc = sink_->EndPrefixMapping(namespaces_.Name(entry - 1))) return rc;
      if (WasReset(generation)) return kXmlOk;
    }
    if (settings_.build_dom) {
      dom_.EndNamespaceRecord(entry);
    } else {
      dom_.ForgetNamespaceEntry(entry);
    }
    namespace_depth_[entry - 1] = 0;
    namespaces_.RemoveLast();
  }
  return kXmlOk;
}

}  // namespace zentrik::xml
