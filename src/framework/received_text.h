#pragma once
// A text received from a peer, kept either in UTF-8 (which the UTF-16 forms read whole and the
// narrow forms in the object's code page) or already in the object's code page.

#include <string>
#include <string_view>

namespace zentrik {

struct ReceivedText {
  std::string text;
  bool utf8 = false;

  void Assign(std::string_view value, bool is_utf8) {
    text.assign(value);
    utf8 = is_utf8;
  }
  void clear() {
    text.clear();
    utf8 = false;
  }
  bool empty() const { return text.empty(); }
};

}  // namespace zentrik
