#include "mime/header_line_text.h"

namespace zentrik::mime {

std::string SafeHeaderLineText(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool fold = c == '\r' && i + 2 < text.size() && text[i + 1] == '\n' &&
                (text[i + 2] == ' ' || text[i + 2] == '\t');
    if (fold) {
      out.append("\r\n");
      ++i;
    } else {
      out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
  }
  return out;
}

}  // namespace zentrik::mime
