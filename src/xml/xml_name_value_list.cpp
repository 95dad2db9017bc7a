/*
 * Keeps pairs in slots that outlive them: count_ marks how many are in use, and the emptied slots
 * behind it are filled again before the vector grows.
 */
#include "xml/xml_name_value_list.h"

#include "xml/xml_codes.h"

namespace zentrik::xml {

int XmlNameValueList::Add(std::string_view name, std::string_view value) {
  if (count_ >= kMaxPairs) return kXmlLimitReached;
  if (count_ == pairs_.size()) pairs_.emplace_back();
  Pair& pair = pairs_[count_++];
  pair.name.assign(name);
  pair.value.assign(value);
  return kXmlOk;
}

// Swaps the texts in instead of copying them, so the caller gets the slot's former strings back,
// emptied. When the list is full, both arguments stay untouched.
int XmlNameValueList::Take(std::string& name, std::string& value) {
  if (count_ >= kMaxPairs) return kXmlLimitReached;
  if (count_ == pairs_.size()) pairs_.emplace_back();
  Pair& pair = pairs_[count_++];
  pair.name.swap(name);
  pair.value.swap(value);
  name.clear();
  value.clear();
  return kXmlOk;
}

void XmlNameValueList::RemoveLast() {
  if (count_ == 0) return;
  --count_;
  pairs_[count_].name.clear();
  pairs_[count_].value.clear();
}

void XmlNameValueList::Clear(bool release) {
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

}  // namespace zentrik::xml
