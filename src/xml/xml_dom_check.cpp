// Checking a record buffer read from a DOM file before any walk may trust it.
#include <algorithm>

#include "xml/xml_dom_buffer.h"

namespace zentrik::xml {

namespace {

DomTag TagOf(uint32_t value) {
  switch (value) {
    case 0x41:
      return DomTag::kAttribute;
    case 0x45:
      return DomTag::kElement;
    case 0x50:
      return DomTag::kNamespace;
    case 0x54:
      return DomTag::kText;
    default:
      return DomTag::kNone;
  }
}

// The least number of terminators a record body must hold: namespace and attribute records carry
// two texts, element and text records one. With that many, each text ends inside its record.
int NulsNeeded(DomTag tag) {
  return tag == DomTag::kNamespace || tag == DomTag::kAttribute ? 2 : 1;
}

// Bytes before the texts. A text record has only its tag and size (8), namespace and attribute
// records add one link at offset 8 (12), and an element's name starts at 56.
uint32_t FixedSize(DomTag tag) {
  switch (tag) {
    case DomTag::kElement:
      return kElemName;
    case DomTag::kText:
      return 8;
    default:
      return 12;
  }
}

}  // namespace

// The candidate is installed before it is checked because CheckAllRecords reads through the
// members. On failure the freshly reset buffer is swapped back, so the DOM held before the call is
// gone either way.
bool XmlDomBuffer::Adopt(std::string records, uint32_t root) {
  Reset();
  std::string initial;
  initial.swap(records_);
  const size_t initial_used = used_;
  records_.swap(records);
  used_ = records_.size();
  root_ = root;
  if (CheckAllRecords()) return true;
  records_.swap(initial);
  used_ = initial_used;
  root_ = 0;
  return false;
}

// Two passes: the first proves that the records tile the buffer and notes where each starts, the
// second needs that map because links may point forwards to records not yet visited.
bool XmlDomBuffer::CheckAllRecords() const {
  // The upper bound keeps every offset within 32 bits, since Size() narrows used_ to uint32_t.
  if (used_ == 0 || used_ % 4 != 0 || used_ > 0xFFFFFFF0u) return false;
  if (!IsRecord(0, DomTag::kNamespace)) return false;
  // One byte per 4-byte slot: the tag of a record starting there, or 0.
  std::string starts(used_ / 4, '\0');
  for (uint32_t offset = 0; offset < Size(); offset += RecordSize(offset)) {
    DomTag tag = TagOf(Field(offset, 0));
    if (!IsRecord(offset, tag)) return false;
    auto body = std::string_view(records_.data(), used_)
                    .substr(offset + FixedSize(tag), RecordSize(offset) - FixedSize(tag));
    // Padding zeros count too, so this is a minimum and not an exact number.
    if (std::count(body.begin(), body.end(), '\0') < NulsNeeded(tag)) return false;
    starts[offset / 4] = static_cast<char>(tag);
  }
  for (uint32_t offset = 0; offset < Size(); offset += RecordSize(offset)) {
    if (!CheckRecordLinks(offset, starts)) return false;
  }
  return root_ == 0 || (root_ % 4 == 0 && root_ < Size() &&
                        starts[root_ / 4] == static_cast<char>(DomTag::kElement));
}

// Next, text and namespace links must point to higher offsets, and parent links to lower ones, so
// following them cannot loop.
bool XmlDomBuffer::CheckRecordLinks(uint32_t offset, const std::string& starts) const {
  auto is = [&](uint32_t at, DomTag tag) {
    return at % 4 == 0 && at < Size() && starts[at / 4] == static_cast<char>(tag);
  };
  auto starts_record = [&](uint32_t at) {
    // The end of the buffer counts as a start, which lets a link name the place just behind the
    // last record.
    return at == Size() || (at % 4 == 0 && at < Size() && starts[at / 4] != 0);
  };
  auto forwards = [&](uint32_t link) {
    return link == 0 || (link > offset && starts_record(link));
  };
  switch (TagOf(Field(offset, 0))) {
    case DomTag::kNamespace:
      return forwards(Field(offset, 8));
    case DomTag::kAttribute: {
      uint32_t ns = Field(offset, 8);
      return ns == 0 || (ns < offset && is(ns, DomTag::kNamespace));
    }
    case DomTag::kElement:
      break;
    default:
      return true;
  }
  uint32_t parent = Field(offset, kElemParent);
  uint32_t ns = Field(offset, kElemNamespace);
  uint32_t first = Field(offset, kElemFirstRecord);
  uint32_t text = Field(offset, kElemText);
  if (!forwards(Field(offset, kElemNext))) return false;
  if (parent != 0 && !(parent < offset && is(parent, DomTag::kElement))) return false;
  if (ns != 0 && !(ns < offset && is(ns, DomTag::kNamespace))) return false;
  // May equal the element's own offset, unlike the parent and namespace links, which must lie
  // strictly before it.
  if (first > offset || !starts_record(first)) return false;
  if (text != 0 && !(text > offset && is(text, DomTag::kText))) return false;
  if (static_cast<int32_t>(Field(offset, kElemChildCount)) < -1) return false;
  // Attributes must follow their element without a gap. An excessive count fails at the first
  // other record or at the end of the buffer.
  uint32_t attr = offset + RecordSize(offset);
  for (uint32_t k = Field(offset, kElemAttrCount); k > 0; --k) {
    if (!is(attr, DomTag::kAttribute)) return false;
    attr += RecordSize(attr);
  }
  return true;
}

}  // namespace zentrik::xml
