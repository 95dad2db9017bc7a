#pragma once
// One Config call: "Name=value" sets, a bare "Name" reads, "Name[3]" adds an index.

#include <string>
#include <string_view>

namespace zentrik {

struct ConfigRequest {
  std::string name;   // as given, case kept; a blank before '=' belongs to the name
  std::string value;  // without surrounding blanks and one pair of double quotes
  int index = -1;     // the number in brackets or parentheses after the name, or -1
  bool is_query = false;

  // Parses the application's text; a null text is a set with an empty name.
  static ConfigRequest Parse(const char* text);

  // True for "TRUE", "yes" and "1" in any case; everything else is false.
  bool ValueIsTrue() const;

  // Case-insensitive (ASCII) comparison of the setting name.
  bool Is(std::string_view setting) const;
};

// Where a Config answer points: a static text or the engine's error text.
struct ConfigAnswer {
  const char* text = "";
  // A received text known to be UTF-8, when the answer is one: the narrow answer is `text`,
  // the UTF-16 answer is converted from this, whole.
  std::string utf8;
  bool is_utf8 = false;
};

}  // namespace zentrik
