#pragma once

// A user text of the form domain, backslash, user name is split at the first backslash.

#include <string>
#include <string_view>

namespace zentrik::auth {

struct DomainUser {
  std::string domain;
  std::string user;
};

inline DomainUser SplitDomainUser(std::string_view text) {
  const std::size_t slash = text.find('\\');
  if (slash == std::string_view::npos) return {std::string(), std::string(text)};
  return {std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

}  // namespace zentrik::auth
