#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik::mime {

// One field of a header text. Lines are separated by LF (a CR before it belongs to its
// line); a line starting with a byte below 33 continues the field above it.
struct HeaderField {
  std::string_view name;         // everything before the first colon
  std::string_view value;        // the first token: up to a control byte or ";"
  std::string_view parameters;   // the rest of the field, its final CR kept
  bool after_semicolon = false;  // a ";" separated the parameters from the value
  size_t next = 0;               // offset of the next field in the text

  // The value and the parameters as one text: "; " between them when a ";" separated
  // them, one blank when they were only folded or spaced apart.
  std::string JoinedValue() const;
};

// The field that starts at `offset`, or nothing when no field is left.
std::optional<HeaderField> NextHeaderField(std::string_view text, size_t offset = 0);

}  // namespace zentrik::mime
