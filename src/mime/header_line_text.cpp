#include "mime/header_line_text.h"

#include <algorithm>

namespace zentrik::mime {
namespace {

bool IsFieldNameByte(char c) { return c > ' ' && c < 0x7F && c != ':'; }

// "Name: value", or a line that starts with a blank or TAB and so continues the one before.
bool IsHeaderLine(std::string_view line, bool after_header) {
  if (line.empty() || line.find('\r') != std::string_view::npos) return false;
  if (line[0] == ' ' || line[0] == '\t') return after_header;
  const size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  return std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                     IsFieldNameByte);
}

}  // namespace

bool AppendHeaderLines(std::string& block, std::string_view text) {
  bool after_header = false;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!IsHeaderLine(line, after_header)) return false;
    block.append(line).append("\r\n");
    after_header = true;
  }
  return true;
}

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
