#pragma once

// An indexed list of byte strings (header names and values, recipients, list properties).
// Entries hold any bytes; reading entry i is constant time. Lists of name/value pairs keep
// names at even and values at odd indexes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

inline constexpr int kErrNameNotFound = 172;
// Entries are limited to 24-bit lengths, as stored lists and peers expect.
inline constexpr std::size_t kMaxListEntryLength = 0xFFFFFF;

class PackedStringList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }

  // The entry, or an empty text outside the list.
  std::string_view Get(int index) const;
  int GetLength(int index) const { return static_cast<int>(Get(index).size()); }
  int32_t GetInt(int index) const;
  int64_t GetInt64(int index) const;

  // Growing operations return 200 and leave the list unchanged when an entry would exceed
  // kMaxListEntryLength.
  int Add(std::string_view bytes);
  int AddText(std::string_view text) { return Add(text); }
  int AddInt(int32_t value);
  int AddInt64(int64_t value);

  // Replaces entry i; 432 outside the list.
  int Set(int index, std::string_view bytes);
  int SetText(int index, std::string_view text) { return Set(index, text); }
  int SetInt(int index, int32_t value);

  // Appends to the last entry, or adds a first entry to an empty list.
  int AppendToLast(std::string_view bytes);

  // Cuts the list to n entries or appends empty ones; a negative n does nothing.
  int SetCount(int n);

  // First index at or after start whose entry equals text (case-sensitive), or -1.
  int Find(std::string_view text, int start) const;

  // Looks at the even entries for name (ASCII case folded) and gives the entry after it;
  // 172 when none matches.
  int FindValue(std::string_view name, std::string_view* value) const;

  // A non-empty name adds name and value; an empty name continues the last value (a folded
  // header line), with a TAB first when that value is not empty. Returns 0 or 200.
  int AddFieldValue(std::string_view name, std::string_view value);

  void Clear() { entries_.clear(); }

 private:
  bool InRange(int index) const { return index >= 0 && index < Count(); }

  std::vector<std::string> entries_;
};

}  // namespace zentrik
