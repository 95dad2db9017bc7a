#include "framework/text/http_framing.h"

#include <limits>

#include "framework/text/string_helpers.h"

namespace zentrik {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

int64_t ParseContentLength(std::string_view value) {
  int64_t length = -1;
  for (;;) {
    const std::size_t comma = value.find(',');
    std::string_view item = TrimBlanks(value.substr(0, comma));
    if (item.empty()) return -1;
    // Leading zeros are digits like any other; only the digits after them can overflow.
    while (item.size() > 1 && item.front() == '0') item.remove_prefix(1);
    if (item.size() > 18) return -1;
    int64_t number = 0;
    for (const char c : item) {
      if (c < '0' || c > '9') return -1;
      number = number * 10 + (c - '0');
    }
    if (length >= 0 && number != length) return -1;
    length = number;
    if (comma == kNone) return length;
    value.remove_prefix(comma + 1);
  }
}

bool ParseChunkSize(std::string_view line, int64_t& size) {
  constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int64_t>::max()) >> 4;
  std::size_t i = 0;
  uint64_t value = 0;
  for (; i < line.size() && HexValue(line[i]) >= 0; ++i) {
    if (value > kLimit) return false;
    value = value * 16 + uint64_t(HexValue(line[i]));
  }
  if (i == 0) return false;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && line[i] != ';') return false;
  size = static_cast<int64_t>(value);
  return true;
}

std::vector<std::string_view> TransferCodings(std::string_view list) {
  std::vector<std::string_view> codings;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    item = TrimBlanks(item.substr(0, item.find(';')));
    if (!item.empty() && !EqualsNoCase(item, "identity")) codings.push_back(item);
    list = comma == kNone ? std::string_view() : list.substr(comma + 1);
  }
  return codings;
}

bool EndsInChunked(std::string_view list) {
  const std::vector<std::string_view> codings = TransferCodings(list);
  return !codings.empty() && EqualsNoCase(codings.back(), "chunked");
}

}  // namespace zentrik
