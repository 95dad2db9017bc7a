#include "mime/header_field.h"

namespace zentrik::mime {
namespace {

uint8_t At(std::string_view t, size_t i) { return static_cast<uint8_t>(t[i]); }

// A line that starts with a byte below 33 continues the field; 8-bit bytes are text.
bool StartsField(std::string_view t, size_t i) { return i < t.size() && At(t, i) >= 33; }

}  // namespace

std::string HeaderField::JoinedValue() const {
  std::string joined(value);
  if (!parameters.empty()) joined.append(after_semicolon ? "; " : " ").append(parameters);
  return joined;
}

std::optional<HeaderField> NextHeaderField(std::string_view text, size_t offset) {
  if (offset >= text.size()) return std::nullopt;
  HeaderField field;
  size_t at = offset;
  if (At(text, at) < 33) {
    ++at;
  } else {
    size_t colon = text.find(':', at);
    if (colon == std::string_view::npos) return std::nullopt;
    field.name = text.substr(at, colon - at);
    at = colon + 1;
  }
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at >= text.size()) return std::nullopt;
  size_t value_start = at;
  while (at < text.size() && At(text, at) >= 32 && text[at] != ';') ++at;
  field.value = text.substr(value_start, at - value_start);
  if (at < text.size()) field.after_semicolon = text[at++] == ';';
  // The separator: blanks, control bytes and ";", with any folding line breaks in it.
  while (at < text.size() && (At(text, at) <= 32 || text[at] == ';')) {
    if (text[at] == ';') field.after_semicolon = true;
    if (text[at] == '\n' && (at + 1 == text.size() || StartsField(text, at + 1))) {
      field.next = at + 1;
      return field;
    }
    ++at;
  }
  size_t params_start = at;
  size_t lf = text.find('\n', at);
  while (lf != std::string_view::npos && lf + 1 < text.size() && !StartsField(text, lf + 1)) {
    lf = text.find('\n', lf + 1);
  }
  size_t params_end = lf == std::string_view::npos ? text.size() : lf;
  field.parameters = text.substr(params_start, params_end - params_start);
  field.next = lf == std::string_view::npos ? text.size() : lf + 1;
  return field;
}

}  // namespace zentrik::mime
