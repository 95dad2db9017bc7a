// Translates search filters from their string form into BER Filter elements.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik::ldap {

/// Every syntax error of a filter text; the request builder reports "Error in search filter.".
inline constexpr int kFilterSyntaxError = 335;

/// Appends the BER form of every filter in `text` to `out`; on failure `out` is unchanged.
/// An empty text appends nothing and succeeds.
int EncodeFilter(std::string& out, std::string_view text);

/// Appends one simple item, the text between its parentheses ("cn=a*b", "age>=21", "cn:dn:=x").
int EncodeFilterItem(std::string& out, std::string_view item);

/// The position of the parenthesis that closes the one opened just before `start`; a backslash
/// that is not itself escaped protects the next byte.
std::optional<std::size_t> FindClosingParen(std::string_view text, std::size_t start);

}  // namespace zentrik::ldap
