#include "netservices/ldap/ldap_paren_index.h"

#include <cstdint>

namespace zentrik::ldap {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

ParenIndex::ParenIndex(std::string_view text)
    : text_(text), escaped_(text.size() + 1), close_(text.size() + 1, kNone) {
  const std::size_t n = text.size();
  std::vector<std::int64_t> level(n + 1);  // open parentheses before byte i
  bool pending = false;
  std::int64_t depth = 0;
  for (std::size_t i = 0; i < n; ++i) {
    escaped_[i] = pending;
    level[i] = depth;
    char c = text[i];
    if (pending) {
      pending = false;
    } else if (c == '\\') {
      pending = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    }
  }
  escaped_[n] = pending;
  level[n] = depth;
  // Walking backwards, remember for each depth the nearest ')' that lands on it.
  const auto offset = static_cast<std::int64_t>(n) + 1;
  std::vector<std::size_t> nearest(2 * n + 3, kNone);
  for (std::size_t i = n; i-- > 0;) {
    if (!escaped_[i] && text[i] == ')') nearest[level[i + 1] + offset] = i;
    close_[i] = nearest[level[i] - 1 + offset];
  }
}

std::optional<std::size_t> ParenIndex::Before(std::size_t position, std::size_t end) const {
  if (position == kNone || position >= end) return std::nullopt;
  return position;
}

std::optional<std::size_t> ParenIndex::Find(std::size_t start, std::size_t end) const {
  if (start >= end) return std::nullopt;
  if (!escaped_[start]) return Before(close_[start], end);
  // A scan that starts just after an unescaped backslash sees the escapes shifted by one along
  // the run of backslashes there; after the first other byte both scans agree again.
  std::size_t j = start;
  bool escaped = false;
  while (j < end && text_[j] == '\\') {
    escaped = !escaped;
    ++j;
  }
  if (j >= end) return std::nullopt;
  bool opens = !escaped && text_[j] == '(';
  if (!escaped && text_[j] == ')') return j;
  std::size_t close = close_[j + 1];
  if (opens && close != kNone) close = close_[close + 1];
  return Before(close, end);
}

}  // namespace zentrik::ldap
