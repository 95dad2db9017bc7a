#include "framework/config_request.h"

#include "framework/text/string_helpers.h"

namespace zentrik {

ConfigRequest ConfigRequest::Parse(const char* text) {
  ConfigRequest request;
  if (text == nullptr) return request;
  std::string_view input(text);
  std::string index_text;
  bool in_brackets = false;
  size_t i = 0;
  for (; i < input.size(); ++i) {
    const char c = input[i];
    if (c == '=') break;
    if (in_brackets) {
      if (c == ']' || c == ')') {
        request.index = ParseDecimal(index_text);
        in_brackets = false;
      } else {
        index_text += c;
      }
    } else if (c == '[' || c == '(') {
      in_brackets = true;
    } else {
      request.name += c;
    }
  }
  if (i == input.size()) {
    request.is_query = true;
    return request;
  }
  size_t begin = i + 1;
  if (begin >= input.size()) return request;  // "Name=": a set with an empty value
  size_t end = input.size();                  // one past the last byte
  while (begin < input.size() && input[begin] == ' ') ++begin;
  if (begin < input.size() && input[begin] == '"') ++begin;
  while (end > 0 && input[end - 1] == ' ') --end;
  if (end > 0 && input[end - 1] == '"') --end;
  if (begin < end) request.value.assign(input.substr(begin, end - begin));
  return request;
}

bool ConfigRequest::ValueIsTrue() const {
  return EqualsNoCase(value, "TRUE") || EqualsNoCase(value, "yes") || value == "1";
}

bool ConfigRequest::Is(std::string_view setting) const { return EqualsNoCase(name, setting); }

}  // namespace zentrik
