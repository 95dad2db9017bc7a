/*
 * Holds an XML document as one flat buffer of tagged records that refer to each other by byte
 * offset, with 0 for no link. Reset comes first; the Add and End methods then append records in
 * document order, using per-depth and per-namespace tables to find the open element or declaration
 * to link to. The reading methods check an offset's tag and size before following it, so a bad
 * link gives an empty result. Selection moves current_, and remembered walk positions make reading
 * children or attributes in rising order cheap.
 */
#include "xml/xml_dom_buffer.h"

#include <algorithm>
#include <cstring>

#include "framework/text/small_copy.h"
#include "xml/xml_codes.h"

namespace zentrik::xml {

namespace {

// Bytes before a record's first string. Tag and size take the first 8; a namespace adds the offset
// where its scope ends, and an attribute the offset of its namespace record.
constexpr uint32_t kNamespaceFixed = 12;
constexpr uint32_t kAttributeFixed = 12;
constexpr uint32_t kTextFixed = 8;

void Store(char* at, uint32_t value) { std::memcpy(at, &value, 4); }

}  // namespace

void XmlDomBuffer::Reset() {
  records_.clear();
  used_ = 0;
  current_ = 0;
  root_ = 0;
  element_at_depth_.fill(0);
  namespace_record_.fill(0);
  walk_parent_ = 0;
  walk_index_ = 0;
  walk_child_ = 0;
  attr_walk_element_ = 0;
  // This empty record fills offset 0, so no element can start there and 0 is free to mean none. It
  // also serves names without a namespace: their stored offset 0 reads back as an empty prefix and
  // URI.
  AppendRecord(DomTag::kNamespace, kNamespaceFixed, {}, {});
}

// The record is sized once and zero-filled, so its fields, terminators and padding need no
// writes of their own: a document makes millions of records.
char* XmlDomBuffer::AppendRecord(DomTag tag, uint32_t fixed_size, std::string_view first,
                                 std::optional<std::string_view> second) {
  const size_t start = used_;
  // Each string gets a terminator and the sum is rounded up to a multiple of 4. An attribute id
  // with the value 7 needs 12 + 3 + 2 = 17 bytes and takes 20.
  size_t size = fixed_size + first.size() + 1 + (second ? second->size() + 1 : 0);
  size = (size + 3) & ~size_t{3};
  // The vector runs ahead of the records: used_ is where they end, and the bytes beyond it are
  // zeros laid in advance.
  if (records_.size() - start < size) {
    // The allocation grows as appends grow it; within it, zeros are laid up to 64 KiB ahead.
    const size_t end = start + size;
    if (end > records_.capacity()) records_.resize(end);
    records_.resize(std::max(end, std::min(records_.capacity(), end + 64 * 1024)));
  }
  used_ = start + size;
  // This pointer holds only until the next append, which may move the buffer. Anything kept for
  // longer is stored as an offset.
  char* record = records_.data() + start;
  Store(record, static_cast<uint32_t>(tag));
  Store(record + 4, static_cast<uint32_t>(size));
  char* text = record + fixed_size;
  CopySmall(text, first.data(), first.size());
  if (second) CopySmall(text + first.size() + 1, second->data(), second->size());
  return record;
}

uint32_t XmlDomBuffer::OffsetOf(const char* record) const {
  return static_cast<uint32_t>(record - records_.data());
}

// The record is written even when entry is 0 or above kMaxDepth; there is then no slot to find it
// by, and later elements and attributes cannot link to it.
void XmlDomBuffer::AddNamespaceRecord(std::string_view prefix, std::string_view uri,
                                      uint32_t entry) {
  char* record = AppendRecord(DomTag::kNamespace, kNamespaceFixed, prefix, uri);
  if (entry != 0 && entry <= kMaxDepth) namespace_record_[entry] = OffsetOf(record);
}

// Empties the slot without writing a scope end into the record, unlike EndNamespaceRecord.
void XmlDomBuffer::ForgetNamespaceEntry(uint32_t entry) {
  if (entry != 0 && entry <= kMaxDepth) namespace_record_[entry] = 0;
}

// Writes the current end of the buffer as the end of the scope. Emptying the slot makes a second
// call for the same entry do nothing.
void XmlDomBuffer::EndNamespaceRecord(uint32_t entry) {
  if (entry == 0 || entry > kMaxDepth || namespace_record_[entry] == 0) return;
  SetField(namespace_record_[entry], 8, Size());
  namespace_record_[entry] = 0;
}

// Elements must arrive parents first: the parent link is taken from the element open one level up.
// An element at depth 0 or beyond kMaxDepth leaves no record.
void XmlDomBuffer::AddElementRecord(std::string_view local_name, uint32_t depth,
                                    uint32_t namespace_entry, uint32_t namespace_count, bool empty,
                                    uint32_t attr_count, uint32_t markup_start,
                                    uint32_t content_start) {
  if (depth == 0 || depth > kMaxDepth) return;
  char* record = AppendRecord(DomTag::kElement, kElemName, local_name, std::nullopt);
  const uint32_t start = OffsetOf(record);
  if (root_ == 0) root_ = start;
  element_at_depth_[depth] = start;
  // ChildCount reads this back as -1, which tells an element marked empty from one that has no
  // children so far.
  if (empty) Store(record + kElemChildCount, 0xFFFFFFFFu);
  if (depth > 1) Store(record + kElemParent, element_at_depth_[depth - 1]);
  if (namespace_entry != 0 && namespace_entry <= kMaxDepth) {
    Store(record + kElemNamespace, namespace_record_[namespace_entry]);
  }
  Store(record + kElemNamespaceCount, namespace_count);
  // Slot 0 stands for no element. It is read as the offset of the first record laid down ahead of
  // this element, where its namespace declarations are looked up. If it is unset or lies past the
  // element, the element is its own first record.
  uint32_t first = element_at_depth_[0];
  Store(record + kElemFirstRecord, first != 0 && first <= start ? first : start);
  Store(record + kElemAttrCount, attr_count);
  Store(record + kElemMarkupStart, markup_start);
  Store(record + kElemContentStart, content_start);
}

// Attributes must directly follow their element's record, because the readers find them by
// stepping forward from it and stop at a record of another kind.
void XmlDomBuffer::AddAttributeRecord(std::string_view local_name, std::string_view value,
                                      uint32_t namespace_entry) {
  char* record = AppendRecord(DomTag::kAttribute, kAttributeFixed, local_name, value);
  if (namespace_entry != 0 && namespace_entry <= kMaxDepth) {
    Store(record + 8, namespace_record_[namespace_entry]);
  }
}

// Text has to be added after the element's last child: FirstChildRecord and NextSibling step over
// namespace records but not over text. A second text for the same element replaces the link to the
// first.
void XmlDomBuffer::AddTextRecord(uint32_t depth, std::string_view text) {
  if (depth == 0 || depth > kMaxDepth || element_at_depth_[depth] == 0) return;
  const char* record = AppendRecord(DomTag::kText, kTextFixed, text, std::nullopt);
  // The element is addressed by offset, since the append above may have moved the buffer.
  SetField(element_at_depth_[depth], kElemText, OffsetOf(record));
}

void XmlDomBuffer::EndElementRecord(uint32_t depth, uint32_t markup_end, uint32_t content_end) {
  if (depth == 0 || depth > kMaxDepth || element_at_depth_[depth] == 0) return;
  uint32_t element = element_at_depth_[depth];
  // The next record will start here. Whether it is a sibling is decided when the link is read.
  SetField(element, kElemNext, Size());
  SetField(element, kElemMarkupEnd, markup_end);
  SetField(element, kElemContentEnd, content_end);
  element_at_depth_[depth] = 0;
  uint32_t parent = depth > 1 ? element_at_depth_[depth - 1] : 0;
  // A child is counted when it ends, so one that is still open is missing from the parent's count.
  if (parent != 0) SetField(parent, kElemChildCount, Field(parent, kElemChildCount) + 1);
}

// The sum is made in 64 bits, so a large offset cannot wrap round and pass the test. A field
// outside the used part reads as 0, the value for no link.
uint32_t XmlDomBuffer::Field(uint32_t offset, uint32_t field) const {
  if (static_cast<uint64_t>(offset) + field + 4 > used_) return 0;
  uint32_t value;
  std::memcpy(&value, records_.data() + offset + field, 4);
  return value;
}

// Checks alignment, room for tag and size, the tag, and that the whole record lies in the used
// part. The minimum covers the fixed fields and the string terminators; as it is above zero, a
// walk that adds the size of a checked record moves forward.
bool XmlDomBuffer::IsRecord(uint32_t offset, DomTag tag) const {
  uint32_t minimum = 0;
  switch (tag) {
    case DomTag::kNamespace:
      minimum = kNamespaceFixed + 2;
      break;
    case DomTag::kElement:
      minimum = kElemName + 1;
      break;
    case DomTag::kAttribute:
      minimum = kAttributeFixed + 2;
      break;
    case DomTag::kText:
      minimum = kTextFixed + 1;
      break;
    case DomTag::kNone:
      return false;
  }
  if (offset % 4 != 0 || static_cast<uint64_t>(offset) + 8 > used_) return false;
  if (Field(offset, 0) != static_cast<uint32_t>(tag)) return false;
  uint32_t size = RecordSize(offset);
  return size >= minimum && size % 4 == 0 && static_cast<uint64_t>(offset) + size <= Size();
}

// Reads up to the terminator but not beyond the record, so a string without one ends with its
// record.
std::string_view XmlDomBuffer::CString(uint32_t record, uint32_t from) const {
  uint64_t end = static_cast<uint64_t>(record) + RecordSize(record);
  uint64_t begin = static_cast<uint64_t>(record) + from;
  if (end > used_ || begin >= end) return {};
  std::string_view rest(records_.data() + begin, end - begin);
  return rest.substr(0, rest.find('\0'));
}

std::string_view XmlDomBuffer::ElementName(uint32_t element) const {
  return IsRecord(element, DomTag::kElement) ? CString(element, kElemName) : std::string_view();
}

int XmlDomBuffer::ChildCount(uint32_t element) const {
  if (!IsRecord(element, DomTag::kElement)) return 0;
  return static_cast<int32_t>(Field(element, kElemChildCount));
}

int XmlDomBuffer::ChildCountOrZero(uint32_t element) const {
  int count = ChildCount(element);
  return count < 0 ? 0 : count;
}

std::string_view XmlDomBuffer::ElementText(uint32_t element) const {
  if (!IsRecord(element, DomTag::kElement)) return {};
  uint32_t text = Field(element, kElemText);
  return IsRecord(text, DomTag::kText) ? CString(text, kTextFixed) : std::string_view();
}

std::string_view XmlDomBuffer::NamespacePrefix(uint32_t ns_record) const {
  return IsRecord(ns_record, DomTag::kNamespace) ? CString(ns_record, kNamespaceFixed)
                                                 : std::string_view();
}

std::string_view XmlDomBuffer::NamespaceUri(uint32_t ns_record) const {
  if (!IsRecord(ns_record, DomTag::kNamespace)) return {};
  auto prefix = CString(ns_record, kNamespaceFixed);
  // The URI starts after the prefix and its terminator: with the prefix "ab" that is byte 12 + 2 +
  // 1 = 15 of the record.
  return CString(ns_record, kNamespaceFixed + static_cast<uint32_t>(prefix.size()) + 1);
}

uint32_t XmlDomBuffer::AttributeRecord(uint32_t element, uint32_t i) const {
  if (!IsRecord(element, DomTag::kElement) || i >= Field(element, kElemAttrCount)) return 0;
  uint32_t offset = element + RecordSize(element);
  uint32_t k = 0;
  // Resumes from the last attribute found when the index is the same or higher, so reading in
  // rising order takes one step per call. A lower index starts again behind the element.
  if (attr_walk_element_ == element && attr_walk_index_ <= i) {
    k = attr_walk_index_;
    offset = attr_walk_offset_;
  }
  for (; k < i; ++k) {
    if (!IsRecord(offset, DomTag::kAttribute)) return 0;
    offset += RecordSize(offset);
  }
  if (!IsRecord(offset, DomTag::kAttribute)) return 0;
  attr_walk_element_ = element;
  attr_walk_index_ = i;
  attr_walk_offset_ = offset;
  return offset;
}

std::string_view XmlDomBuffer::AttributeName(uint32_t attr) const {
  return IsRecord(attr, DomTag::kAttribute) ? CString(attr, kAttributeFixed) : std::string_view();
}

std::string_view XmlDomBuffer::AttributeValue(uint32_t attr) const {
  if (!IsRecord(attr, DomTag::kAttribute)) return {};
  auto name = CString(attr, kAttributeFixed);
  return CString(attr, kAttributeFixed + static_cast<uint32_t>(name.size()) + 1);
}

uint32_t XmlDomBuffer::AttributeNamespace(uint32_t attr) const {
  return IsRecord(attr, DomTag::kAttribute) ? Field(attr, 8) : 0;
}

// A namespace without a prefix gives the local name alone.
std::string XmlDomBuffer::QualifiedName(uint32_t element) const {
  std::string_view local = ElementName(element);
  std::string_view prefix = NamespacePrefix(Field(element, kElemNamespace));
  if (prefix.empty() || local.empty()) return std::string(local);
  std::string name(prefix);
  name += ':';
  name += local;
  return name;
}

// URI and local name are joined with nothing between them: "urn:x" and "item" give "urn:xitem", a
// form that Matches accepts too.
std::string XmlDomBuffer::ExpandedName(uint32_t element) const {
  std::string_view local = ElementName(element);
  if (local.empty()) return {};
  std::string name(NamespaceUri(Field(element, kElemNamespace)));
  name += local;
  return name;
}

// Namespace declarations lie ahead of the element they belong to, so they can stand between two
// siblings.
uint32_t XmlDomBuffer::SkipNamespaceRecords(uint32_t offset) const {
  while (IsRecord(offset, DomTag::kNamespace)) offset += RecordSize(offset);
  return offset;
}

uint32_t XmlDomBuffer::FirstChildRecord(uint32_t element) const {
  uint32_t count = Field(element, kElemAttrCount);
  uint32_t offset = element + RecordSize(element);
  for (uint32_t k = 0; k < count; ++k) {
    if (!IsRecord(offset, DomTag::kAttribute)) return 0;
    offset += RecordSize(offset);
  }
  offset = SkipNamespaceRecords(offset);
  return IsRecord(offset, DomTag::kElement) ? offset : 0;
}

// The link cannot tell a sibling from an element further up. If b is the last child of a, and c
// follows a with no text record between, the link of b leads to c. Walks over children must
// therefore stop at the parent's child count.
uint32_t XmlDomBuffer::NextSibling(uint32_t element) const {
  uint32_t next = Field(element, kElemNext);
  if (next <= element) return 0;  // not ended yet, or a link that does not lead forwards
  next = SkipNamespaceRecords(next);
  return IsRecord(next, DomTag::kElement) ? next : 0;
}

uint32_t XmlDomBuffer::ChildElement(uint32_t element, int n) const {
  // Children count from 1 here. The test against the count also refuses any index on an element
  // marked empty, whose count is -1.
  if (!IsRecord(element, DomTag::kElement) || n < 1 || n > ChildCount(element)) return 0;
  uint32_t child;
  int k;
  // A walk can only go forwards, so the remembered child helps when it is at or before the one
  // wanted.
  if (walk_parent_ == element && walk_index_ >= 1 && walk_index_ <= n) {
    child = walk_child_;
    k = walk_index_;
  } else {
    child = FirstChildRecord(element);
    k = 1;
  }
  for (; child != 0 && k < n; ++k) child = NextSibling(child);
  if (child == 0) return 0;
  walk_parent_ = element;
  walk_index_ = n;
  walk_child_ = child;
  return child;
}

// With nothing selected the root is selected first, and it stays selected even if the child is not
// found. A document without a root gives kXmlOk and selects nothing.
int XmlDomBuffer::SelectChild(int n) {
  if (current_ == 0) current_ = root_;
  if (current_ == 0) return kXmlOk;
  uint32_t child = ChildElement(current_, n);
  if (child == 0) return kXmlInvalidPath;
  current_ = child;
  return kXmlOk;
}

// Takes three spellings of a name: local "item", URI and local "urn:xitem", or prefixed "x:item".
// The length tests keep the front and back parts from overlapping or leaving a gap.
bool XmlDomBuffer::Matches(uint32_t child, std::string_view name) const {
  std::string_view local = ElementName(child);
  if (name == local) return true;
  uint32_t ns = Field(child, kElemNamespace);
  std::string_view uri = NamespaceUri(ns);
  if (!uri.empty() && name.size() == uri.size() + local.size() && name.starts_with(uri) &&
      name.ends_with(local)) {
    return true;
  }
  std::string_view prefix = NamespacePrefix(ns);
  return !prefix.empty() && name.size() == prefix.size() + 1 + local.size() &&
         name.starts_with(prefix) && name[prefix.size()] == ':' && name.ends_with(local);
}

// Compares local names only, and looks at the value only when value_test is set. Its own walk
// leaves the position remembered by AttributeRecord alone.
bool XmlDomBuffer::HasAttribute(uint32_t child, std::string_view attr_name,
                                std::string_view attr_value, bool value_test) const {
  uint32_t count = Field(child, kElemAttrCount);
  uint32_t attr = child + RecordSize(child);
  for (uint32_t k = 0; k < count && IsRecord(attr, DomTag::kAttribute); ++k) {
    if (AttributeName(attr) == attr_name && (!value_test || AttributeValue(attr) == attr_value)) {
      return true;
    }
    attr += RecordSize(attr);
  }
  return false;
}

// n counts from 1 among the children that pass both the name and the attribute test. The selection
// changes only on a hit, and the loop is bounded by the child count because sibling links can lead
// out of the parent.
int XmlDomBuffer::SelectChildByName(std::string_view name, int n, std::string_view attr_name,
                                    std::string_view attr_value, bool attr_test, bool value_test) {
  uint32_t parent = CurrentOrRoot();
  int count = ChildCount(parent);
  uint32_t child = count > 0 ? FirstChildRecord(parent) : 0;
  int matched = 0;
  for (int k = 0; k < count && child != 0; ++k, child = NextSibling(child)) {
    if (!Matches(child, name)) continue;
    if (attr_test && !HasAttribute(child, attr_name, attr_value, value_test)) continue;
    if (++matched == n) {
      current_ = child;
      return kXmlOk;
    }
  }
  return kXmlNoSuchChild;
}

int XmlDomBuffer::SelectParent() {
  if (current_ == 0 || current_ == root_) return kXmlNoSuchChild;
  uint32_t parent = Field(current_, kElemParent);
  // A top-level element other than the root has no parent, so the root is selected instead.
  if (parent == 0) {
    current_ = root_;
    return kXmlOk;
  }
  // A parent is written before its children, so its offset must be the smaller one.
  if (parent >= current_ || !IsRecord(parent, DomTag::kElement)) return kXmlInvalidPath;
  current_ = parent;
  return kXmlOk;
}

int XmlDomBuffer::RootCount() const {
  if (!IsRecord(root_, DomTag::kElement)) return 0;
  int count = 1;
  for (uint32_t e = NextSibling(root_); e != 0; e = NextSibling(e)) ++count;
  return count;
}

// The count in an element includes the namespaces of its ancestors. The climb stops at the
// outermost element whose count exceeds the index, which is the one that declared it. With 2 on
// the root and 3 on its child, index 2 stays on the child at its first declaration, and index 1
// climbs to the root and steps over one record.
uint32_t XmlDomBuffer::NamespaceRecordInScope(int i) const {
  uint32_t element = current_;
  if (!IsRecord(element, DomTag::kElement) || i < 0) return 0;
  uint32_t index = static_cast<uint32_t>(i);
  if (index >= Field(element, kElemNamespaceCount)) return 0;
  uint32_t parent = Field(element, kElemParent);
  while (parent != 0 && parent < element && IsRecord(parent, DomTag::kElement) &&
         Field(parent, kElemNamespaceCount) > index) {
    element = parent;
    parent = Field(element, kElemParent);
  }
  uint32_t base = parent != 0 && parent < element && IsRecord(parent, DomTag::kElement)
                      ? Field(parent, kElemNamespaceCount)
                      : 0;
  if (base > index) return 0;
  uint32_t offset = Field(element, kElemFirstRecord);
  if (offset > element) return 0;
  for (uint32_t k = base; k < index; ++k) {
    if (!IsRecord(offset, DomTag::kNamespace)) return 0;
    offset += RecordSize(offset);
  }
  // An element's declarations precede it, so an offset at or past the element is not one of them.
  return offset < element && IsRecord(offset, DomTag::kNamespace) ? offset : 0;
}

// The index counts from 0 while ChildElement counts from 1. A missing child gives nullopt, which
// keeps it apart from a child whose URI is empty; the two methods below work the same way.
std::optional<std::string_view> XmlDomBuffer::GetChildNamespaceUri(int i) const {
  uint32_t child = i < 0 ? 0 : ChildElement(current_, i + 1);
  if (child == 0) return std::nullopt;
  return NamespaceUri(Field(child, kElemNamespace));
}

std::optional<std::string_view> XmlDomBuffer::GetChildPrefix(int i) const {
  uint32_t child = i < 0 ? 0 : ChildElement(current_, i + 1);
  if (child == 0) return std::nullopt;
  return NamespacePrefix(Field(child, kElemNamespace));
}

std::optional<std::string_view> XmlDomBuffer::GetChildText(int i) const {
  uint32_t child = i < 0 ? 0 : ChildElement(current_, i + 1);
  if (child == 0) return std::nullopt;
  return ElementText(child);
}

}  // namespace zentrik::xml
