#include "http/header_text.h"

#include "framework/auth/http_challenges.h"
#include "framework/text/string_helpers.h"

namespace zentrik::http {
namespace {

constexpr char kCrLf[] = "\r\n";

bool IsHeaderFieldLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return false;
  return line.find_first_of(kCrLf) == std::string_view::npos;
}

bool NeverInTarget(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>';
}

bool IsCredentialsHeader(std::string_view name) {
  return EqualsNoCase(name, "Authorization") || EqualsNoCase(name, "Proxy-Authorization");
}

// One line (without its line end) in trace form.
void AppendMaskedLine(std::string& out, std::string_view line, std::string_view mask) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || !IsCredentialsHeader(line.substr(0, colon))) {
    out.append(line);
    return;
  }
  size_t scheme = colon + 1;
  while (scheme < line.size() && (line[scheme] == ' ' || line[scheme] == '\t')) ++scheme;
  const size_t blank = line.find(' ', scheme);
  // A value without a scheme name is a credential as a whole.
  const size_t keep = blank == std::string_view::npos ? scheme : blank + 1;
  out.append(line.substr(0, keep)).append(mask);
}

}  // namespace

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!auth::IsHttpTokenChar(c)) return false;
  return true;
}

bool HasControlByte(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return true;
  }
  return false;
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

std::string EncodeTargetBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (!NeverInTarget(b)) {
      out.push_back(c);
      continue;
    }
    out.push_back('%');
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
  }
  return out;
}

std::string MaskCredentials(std::string_view head, std::string_view mask) {
  std::string out;
  out.reserve(head.size());
  while (!head.empty()) {
    size_t end = head.find('\n');
    end = end == std::string_view::npos ? head.size() : end + 1;
    std::string_view line = head.substr(0, end);
    head.remove_prefix(end);
    const size_t content = line.find_first_of(kCrLf);
    AppendMaskedLine(out, line.substr(0, content), mask);
    if (content != std::string_view::npos) out.append(line.substr(content));
  }
  return out;
}

}  // namespace zentrik::http
