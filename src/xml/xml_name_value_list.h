#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/text/small_copy.h"
#include "xml/xml_codes.h"
#include "xml/xml_short_text.h"

namespace zentrik::xml {

// A list of at most 256 (name, value) pairs whose buffers are kept for reuse when it is emptied.
class XmlNameValueList {
 public:
  static constexpr uint32_t kMaxPairs = 256;

  // 213 when the list is full. The texts are copied inline: most are a few bytes.
  [[gnu::always_inline]] int Add(std::string_view name, std::string_view value = {}) {
    if (count_ >= kMaxPairs) return kXmlLimitReached;
    if (count_ == pairs_.size()) pairs_.emplace_back();
    Pair& pair = pairs_[count_++];
    pair.name.Assign(name);
    pair.value.Assign(value);
    return kXmlOk;
  }
  uint32_t Count() const { return count_; }
  std::string_view Name(uint32_t i) const { return pairs_[i].name; }
  ShortText& Value(uint32_t i) { return pairs_[i].value; }
  std::string_view Value(uint32_t i) const { return pairs_[i].value; }
  // Index of the pair named exactly `name`, searching from the last pair when `from_last`; -1 if
  // absent.
  int Find(std::string_view name, bool from_last) const {
    for (uint32_t k = 0; k < count_; ++k) {
      uint32_t i = from_last ? count_ - 1 - k : k;
      if (SameBytes(pairs_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
  }
  void RemoveLast() {
    if (count_ == 0) return;
    --count_;
    pairs_[count_].name.clear();
    pairs_[count_].value.clear();
  }
  // Empties the texts of the used pairs; `release` frees their buffers as well.
  void Clear(bool release = false) {
    if (release) {
      pairs_.clear();
      pairs_.shrink_to_fit();
    } else {
      for (uint32_t i = 0; i < count_; ++i) {
        pairs_[i].name.clear();
        pairs_[i].value.clear();
      }
    }
    count_ = 0;
  }

 private:
  struct Pair {
    ShortText name;
    ShortText value;
  };
  std::vector<Pair> pairs_;
  uint32_t count_ = 0;
};

}  // namespace zentrik::xml
