#include "framework/text/packed_string_list.h"

#include "framework/text/string_helpers.h"
#include "framework/text/text_limits.h"

namespace zentrik {
namespace {

bool FitsEntry(std::size_t length) { return length <= kMaxListEntryLength; }

}  // namespace

std::string_view PackedStringList::Get(int index) const {
  return InRange(index) ? std::string_view(entries_[static_cast<std::size_t>(index)])
                        : std::string_view();
}

int32_t PackedStringList::GetInt(int index) const { return ParseDecimal(Get(index)); }

int64_t PackedStringList::GetInt64(int index) const { return ParseInt64(Get(index)); }

int PackedStringList::Add(std::string_view bytes) {
  if (!FitsEntry(bytes.size())) return kOutOfMemory;
  entries_.emplace_back(bytes);
  return kOk;
}

int PackedStringList::AddInt(int32_t value) { return Add(std::to_string(value)); }

int PackedStringList::AddInt64(int64_t value) { return Add(FormatInt64(value)); }

int PackedStringList::Set(int index, std::string_view bytes) {
  if (!InRange(index)) return kIndexOutOfRange;
  if (!FitsEntry(bytes.size())) return kOutOfMemory;
  entries_[static_cast<std::size_t>(index)].assign(bytes);
  return kOk;
}

int PackedStringList::SetInt(int index, int32_t value) { return Set(index, std::to_string(value)); }

int PackedStringList::AppendToLast(std::string_view bytes) {
  if (entries_.empty()) return Add(bytes);
  std::string& last = entries_.back();
  if (bytes.size() > kMaxListEntryLength || !FitsEntry(last.size() + bytes.size())) {
    return kOutOfMemory;
  }
  last.append(bytes);
  return kOk;
}

int PackedStringList::SetCount(int n) {
  if (n < 0) return kOk;
  entries_.resize(static_cast<std::size_t>(n));
  return kOk;
}

int PackedStringList::Find(std::string_view text, int start) const {
  text = UpToNul(text);
  for (int i = start < 0 ? 0 : start; i < Count(); ++i) {
    if (UpToNul(entries_[static_cast<std::size_t>(i)]) == text) return i;
  }
  return -1;
}

int PackedStringList::FindValue(std::string_view name, std::string_view* value) const {
  name = UpToNul(name);
  for (std::size_t i = 0; i < entries_.size(); i += 2) {
    if (EqualsNoCase(UpToNul(entries_[i]), name)) {
      *value = i + 1 < entries_.size() ? std::string_view(entries_[i + 1]) : std::string_view();
      return kOk;
    }
  }
  return kErrNameNotFound;
}

int PackedStringList::AddFieldValue(std::string_view name, std::string_view value) {
  if (!name.empty()) {
    if (!FitsEntry(name.size()) || !FitsEntry(value.size())) return kOutOfMemory;
    entries_.emplace_back(name);
    entries_.emplace_back(value);
    return kOk;
  }
  if (entries_.size() < 2) return kOk;
  std::string& last = entries_.back();
  const std::size_t tab = last.empty() ? 0 : 1;
  if (value.size() > kMaxListEntryLength || !FitsEntry(last.size() + tab + value.size())) {
    return kOutOfMemory;
  }
  if (tab != 0) last.push_back('\t');
  last.append(value);
  return kOk;
}

}  // namespace zentrik
