#include "framework/text/text_ops.h"

#include <algorithm>
#include <cstdint>

#include "framework/text/text_limits.h"

namespace zentrik {
namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

int AppendRepeated(std::string& text, int count, char byte) {
  if (count < 1) return kOk;
  if (!CanGrowBy(text.size(), static_cast<std::size_t>(count))) return kOutOfMemory;
  text.append(static_cast<std::size_t>(count), byte);
  return kOk;
}

int AppendQuoted(std::string& text, std::string_view quoted) {
  if (quoted.size() > kMaxTextLength - 2 || !CanGrowBy(text.size(), quoted.size() + 2)) {
    return kOutOfMemory;
  }
  text.push_back('"');
  text.append(quoted);
  text.push_back('"');
  return kOk;
}

int AppendWithNul(std::string& text, std::string_view bytes) {
  if (bytes.size() >= kMaxTextLength || !CanGrowBy(text.size(), bytes.size() + 1)) {
    return kOutOfMemory;
  }
  text.append(bytes);
  text.push_back('\0');
  return kOk;
}

int Find(std::string_view text, std::string_view needle, int start) {
  if (start < 0) return -1;
  if (needle.empty()) return 0;
  if (static_cast<std::size_t>(start) >= text.size()) return -1;
  const std::size_t at = text.find(needle, static_cast<std::size_t>(start));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int Slice(std::string& text, int start, int end) {
  if (start < 0 || end < 0 || static_cast<std::size_t>(start) >= text.size())
    return kIndexOutOfRange;
  if (end < start) {
    text.clear();
    return kOk;
  }
  const std::size_t stop = std::min(static_cast<std::size_t>(end), text.size());
  text = text.substr(static_cast<std::size_t>(start), stop - static_cast<std::size_t>(start));
  return kOk;
}

void TrimChar(std::string& text, char byte) {
  const std::size_t first = text.find_first_not_of(byte);
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(byte) + 1);
  text.erase(0, first);
}

std::string_view TrimmedWhitespace(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

void TrimWhitespace(std::string& text) {
  const std::string_view trimmed = TrimmedWhitespace(text);
  text = std::string(trimmed);
}

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

void EndWithCRLF(std::string& text) {
  while (text.ends_with("\r\n")) text.resize(text.size() - 2);
  if (text.ends_with('\n')) text.pop_back();
  text.append("\r\n");
}

std::optional<std::string> SplitFieldValue(std::string& line) {
  if (line.empty()) return std::nullopt;
  if (IsBlankOrControl(line.front())) {
    std::string value = line.substr(1);
    line.clear();
    return value;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return std::string();
  std::size_t value_start = colon + 1;
  while (value_start < line.size() && (line[value_start] == ' ' || line[value_start] == '\t')) {
    ++value_start;
  }
  std::string value = line.substr(value_start);
  line.resize(colon);
  return value;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    uint32_t minimum = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
      minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
      minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
      minimum = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace zentrik
