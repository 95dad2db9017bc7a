#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik::xml {

// Tags that open each record of the DOM buffer.
enum class DomTag : uint32_t {
  kNone = 0,
  kAttribute = 0x41,
  kElement = 0x45,
  kNamespace = 0x50,
  kText = 0x54,
};

// Byte offsets of the fields of an element record.
enum ElementField : uint32_t {
  kElemNext = 8,
  kElemChildCount = 12,
  kElemParent = 16,
  kElemNamespace = 20,
  kElemNamespaceCount = 24,
  kElemFirstRecord = 28,
  kElemAttrCount = 32,
  kElemText = 36,
  kElemMarkupStart = 40,
  kElemMarkupEnd = 44,
  kElemContentStart = 48,
  kElemContentEnd = 52,
  kElemName = 56,
};

// The recorded document: one buffer of 4-byte-aligned records linked by byte offsets, written in
// document order. Offset 0 holds an empty namespace record so that a link of 0 means "none".
// Every reader checks bounds and tags, so a buffer from a failed parse or a file is safe to walk.
class XmlDomBuffer {
 public:
  static constexpr uint32_t kMaxDepth = 256;

  XmlDomBuffer() { Reset(); }
  void Reset();

  // Writers used while parsing; depth and entry numbers count from 1.
  void MarkTagStart() { element_at_depth_[0] = Size(); }
  void AddNamespaceRecord(std::string_view prefix, std::string_view uri, uint32_t entry);
  void ForgetNamespaceEntry(uint32_t entry);
  void EndNamespaceRecord(uint32_t entry);
  void AddElementRecord(std::string_view local_name, uint32_t depth, uint32_t namespace_entry,
                        uint32_t namespace_count, bool empty, uint32_t attr_count,
                        uint32_t markup_start, uint32_t content_start);
  void AddAttributeRecord(std::string_view local_name, std::string_view value,
                          uint32_t namespace_entry);
  void AddTextRecord(uint32_t depth, std::string_view text);
  void EndElementRecord(uint32_t depth, uint32_t markup_end, uint32_t content_end);

  // Replaces the buffer by one read from a file; false (and an empty DOM) when it is damaged.
  bool Adopt(std::string records, uint32_t root);

  const std::string& Records() const {
    if (records_.size() != used_) records_.resize(used_);
    return records_;
  }
  uint32_t Size() const { return static_cast<uint32_t>(used_); }
  uint32_t Root() const { return root_; }
  uint32_t Current() const { return current_; }
  void SetCurrent(uint32_t element) { current_ = element; }
  // Current, or Root when nothing is current.
  uint32_t CurrentOrRoot() const { return current_ ? current_ : root_; }

  // Walks; 0 or 207 / 208.
  int SelectChild(int n);
  int SelectChildByName(std::string_view name, int n, std::string_view attr_name,
                        std::string_view attr_value, bool attr_test, bool value_test);
  int SelectParent();
  int RootCount() const;
  // Offset of child n (from 1) of `element`, 0 when it does not exist.
  uint32_t ChildElement(uint32_t element, int n) const;

  // Record readers; all give 0 or an empty text for a missing or damaged record.
  bool IsRecord(uint32_t offset, DomTag tag) const;
  uint32_t Field(uint32_t offset, uint32_t field) const;
  std::string_view ElementName(uint32_t element) const;
  int ChildCount(uint32_t element) const;
  int ChildCountOrZero(uint32_t element) const;
  std::string_view ElementText(uint32_t element) const;
  std::string_view NamespacePrefix(uint32_t ns_record) const;
  std::string_view NamespaceUri(uint32_t ns_record) const;
  uint32_t AttributeRecord(uint32_t element, uint32_t i) const;
  std::string_view AttributeName(uint32_t attr) const;
  std::string_view AttributeValue(uint32_t attr) const;
  uint32_t AttributeNamespace(uint32_t attr) const;
  uint32_t NamespaceRecordInScope(int i) const;
  std::string QualifiedName(uint32_t element) const;
  std::string ExpandedName(uint32_t element) const;
  // Of child i (from 0) of the current element; nullopt when that child does not exist.
  std::optional<std::string_view> GetChildNamespaceUri(int i) const;
  std::optional<std::string_view> GetChildPrefix(int i) const;
  std::optional<std::string_view> GetChildText(int i) const;
  std::string GetQualifiedName() const { return QualifiedName(current_); }
  std::string GetExpandedName() const { return ExpandedName(current_); }

 private:
  // Appends a record: its tag, its size, zeros up to `fixed_size`, then the texts, each
  // terminated, padded to a multiple of 4. The pointer is valid until the next append.
  // Records are written into zeros that the buffer holds beyond them, so that a record costs
  // no library call.
  char* AppendRecord(DomTag tag, uint32_t fixed_size, std::string_view first,
                     std::optional<std::string_view> second);
  uint32_t OffsetOf(const char* record) const;
  void SetField(uint32_t offset, uint32_t field, uint32_t value) {
    if (static_cast<uint64_t>(offset) + field + 4 <= used_)
      std::memcpy(records_.data() + offset + field, &value, 4);
  }
  uint32_t RecordSize(uint32_t offset) const { return Field(offset, 4); }
  std::string_view CString(uint32_t record, uint32_t from) const;
  uint32_t SkipNamespaceRecords(uint32_t offset) const;
  uint32_t FirstChildRecord(uint32_t element) const;
  uint32_t NextSibling(uint32_t element) const;
  bool Matches(uint32_t child, std::string_view name) const;
  bool HasAttribute(uint32_t child, std::string_view attr_name, std::string_view attr_value,
                    bool value_test) const;
  bool CheckAllRecords() const;
  bool CheckRecordLinks(uint32_t offset, const std::string& starts) const;

  // The records, then zeros up to its size: only its first used_ bytes are records.
  mutable std::string records_;
  size_t used_ = 0;
  uint32_t current_ = 0;
  uint32_t root_ = 0;
  std::array<uint32_t, kMaxDepth + 1> element_at_depth_{};
  std::array<uint32_t, kMaxDepth + 1> namespace_record_{};
  // Remembers the last child reached so that reading children 1..n in turn stays linear.
  mutable uint32_t walk_parent_ = 0;
  mutable int walk_index_ = 0;
  mutable uint32_t walk_child_ = 0;
  mutable uint32_t attr_walk_element_ = 0;
  mutable uint32_t attr_walk_index_ = 0;
  mutable uint32_t attr_walk_offset_ = 0;
};

}  // namespace zentrik::xml
