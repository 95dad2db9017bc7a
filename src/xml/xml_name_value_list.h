#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/small_copy.h"

namespace zentrik::xml {

// A list of at most 256 (name, value) pairs whose buffers are kept for reuse when it is emptied.
class XmlNameValueList {
 public:
  static constexpr uint32_t kMaxPairs = 256;

  // 213 when the list is full.
  int Add(std::string_view name, std::string_view value = {});
  // Add without copies: the pair takes the two texts, which are left empty, holding buffers
  // the list no longer needs.
  int Take(std::string& name, std::string& value);
  uint32_t Count() const { return count_; }
  const std::string& Name(uint32_t i) const { return pairs_[i].name; }
  std::string& Value(uint32_t i) { return pairs_[i].value; }
  const std::string& Value(uint32_t i) const { return pairs_[i].value; }
  // Index of the pair named exactly `name`, searching from the last pair when `from_last`; -1 if
  // absent.
  int Find(std::string_view name, bool from_last) const {
    for (uint32_t k = 0; k < count_; ++k) {
      uint32_t i = from_last ? count_ - 1 - k : k;
      if (SameBytes(pairs_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
  }
  void RemoveLast();
  // Empties the texts of the used pairs; `release` frees their buffers as well.
  void Clear(bool release = false);

 private:
  struct Pair {
    std::string name;
    std::string value;
  };
  std::vector<Pair> pairs_;
  uint32_t count_ = 0;
};

}  // namespace zentrik::xml
