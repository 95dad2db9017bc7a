#pragma once
// A model value and whether it still holds what a document said. A value from reading has had
// its entities and CDATA decoded, so it is escaped again wherever it is written; a value the
// application set is written as given.

#include <string>
#include <string_view>

#include "feeds/common/feed_writers.h"

namespace zentrik::feeds {

struct FeedText {
  std::string text;
  bool read = false;

  void Set(std::string_view value) {
    std::string copy(value);  // the value may come from this very text
    text = std::move(copy);
    read = false;
  }
  void Read(std::string_view value) {
    std::string copy(value);
    text = std::move(copy);
    read = true;
  }
  void Clear() {
    text.clear();
    read = false;
  }
  bool empty() const { return text.empty(); }
};

struct FeedNamespace {
  FeedText prefix, uri;
};

// The text as markup may hold it: escaped when it came from reading.
inline std::string Markup(const FeedText& value, bool attribute, bool utf8) {
  if (!value.read) return value.text;
  std::string out;
  AppendReadText(out, value.text, attribute, utf8);
  return out;
}

}  // namespace zentrik::feeds
