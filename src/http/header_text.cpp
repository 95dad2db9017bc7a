#include "http/header_text.h"

#include "framework/text/string_helpers.h"

namespace zentrik::http {
namespace {

constexpr char kCrLf[] = "\r\n";

bool IsTokenChar(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsHeaderFieldLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return false;
  return line.find_first_of(kCrLf) == std::string_view::npos;
}

}  // namespace

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!IsTokenChar(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsHeaderFieldBlock(std::string_view lines) {
  if (lines.ends_with(kCrLf)) lines.remove_suffix(2);
  while (true) {
    const size_t end = lines.find(kCrLf);
    if (!IsHeaderFieldLine(lines.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    lines.remove_prefix(end + 2);
  }
}

}  // namespace zentrik::http
