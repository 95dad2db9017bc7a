// Answers "where does this parenthesis close" for any start in a filter text in constant time.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zentrik::ldap {

/// Built once over the whole filter text; answers as `FindClosingParen` on the text cut at `end`.
class ParenIndex {
 public:
  explicit ParenIndex(std::string_view text);

  /// The parenthesis that closes the one opened just before `start`, if it lies before `end`.
  std::optional<std::size_t> Find(std::size_t start, std::size_t end) const;

 private:
  std::optional<std::size_t> Before(std::size_t position, std::size_t end) const;

  std::string_view text_;
  std::vector<bool> escaped_;       // byte i is escaped in a scan from the start of the text
  std::vector<std::size_t> close_;  // the first ')' from i on that ends the depth found at i
};

}  // namespace zentrik::ldap
