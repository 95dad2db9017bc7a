#include "http/cookie_jar.h"

#include <utility>

#include "framework/text/string_helpers.h"

namespace zentrik::http {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool SameIdentity(const Cookie& a, const Cookie& b) {
  return EqualsNoCase(a.name, b.name) && EqualsNoCase(a.domain, b.domain) &&
         EqualsNoCase(a.path, b.path);
}

void TakeAttribute(std::string_view attribute, Cookie& cookie) {
  const std::size_t eq = attribute.find('=');
  const std::string_view name = attribute.substr(0, eq);
  const std::string_view value = eq == kNone ? std::string_view() : attribute.substr(eq + 1);
  if (EqualsNoCase(name, "expires")) {
    cookie.expires = value;
  } else if (EqualsNoCase(name, "domain")) {
    cookie.domain = value;
  } else if (EqualsNoCase(name, "path")) {
    cookie.path = value;
  } else if (EqualsNoCase(name, "secure")) {
    cookie.secure = true;
  }
}

}  // namespace

Cookie ParseSetCookie(std::string_view header_value) {
  std::string_view text = UpToNul(header_value);
  Cookie cookie;
  const std::size_t semicolon = text.find(';');
  const std::string_view pair = text.substr(0, semicolon);
  const std::size_t eq = pair.find('=');
  cookie.name = pair.substr(0, eq);
  if (eq != kNone) cookie.value = pair.substr(eq + 1);
  if (semicolon == kNone) return cookie;
  text.remove_prefix(semicolon + 1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    TakeAttribute(text.substr(0, end), cookie);
    if (end == kNone) break;
    text.remove_prefix(end + 1);
    if (text.starts_with(' ')) text.remove_prefix(1);
  }
  return cookie;
}

int CookieJar::CheckIndex(int index, std::string& error_text) const {
  error_text.clear();
  if (index >= 0 && static_cast<std::size_t>(index) < cookies_.size()) return 0;
  error_text = "Invalid cookie index (out of range).";
  return kErrCookieIndex;
}

void CookieJar::Store(const Cookie& cookie) {
  for (Cookie& row : cookies_) {
    if (!SameIdentity(row, cookie)) continue;
    row.expires = cookie.expires;
    row.value = cookie.value;
    row.secure = cookie.secure;
    return;
  }
  cookies_.push_back(cookie);
}

void CookieJar::AddFromApplication(std::string_view name, std::string_view value) {
  Cookie cookie;
  cookie.name = name;
  cookie.value = value;
  cookie.added_by_application = true;
  Store(cookie);
}

void CookieJar::Prune() {
  CookieJar kept;
  for (const Cookie& row : cookies_) {
    if (row.added_by_application) kept.Store(row);
  }
  cookies_ = std::move(kept.cookies_);
}

std::string CookieJar::HeaderValue() const {
  std::string out;
  for (const Cookie& row : cookies_) {
    if (!out.empty()) out.append("; ");
    out.append(row.name).append("=").append(row.value);
  }
  return out;
}

}  // namespace zentrik::http
