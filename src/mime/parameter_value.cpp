#include "mime/parameter_value.h"

#include "mime/encoded_words.h"

namespace zentrik::mime {

std::string ExtractParameterValue(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
    } else {
      joined.push_back(text[i]);
    }
  }
  if (!joined.empty() && joined[0] == '"') return joined.substr(1, joined.find('"', 1) - 1);
  size_t end = 0;
  while (end < joined.size() && static_cast<unsigned char>(joined[end]) >= 33 && joined[end] != ';')
    ++end;
  return joined.substr(0, end);
}

std::string StripComments(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    size_t open = text.find('(');
    out.append(text.substr(0, open));
    if (open == std::string_view::npos) break;
    size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos) break;
    text.remove_prefix(close + 1);
  }
  size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

int DecodeWordsInto(std::string& out, std::string_view text) {
  out.assign(text);
  return DecodeHeaderEncodedWords(out, -1);
}

}  // namespace zentrik::mime
