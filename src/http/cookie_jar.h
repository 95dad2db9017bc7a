#pragma once

// The cookie table of an HTTP engine. Every cookie goes with every request, after a redirect to
// another host too: expiry, domain, path and Secure are stored and reported, never applied.
// Cookies set by servers are dropped when the application aims at another host or port.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik::http {

inline constexpr int kErrCookieIndex = 156;

struct Cookie {
  std::string domain;   // as received; empty when not given
  std::string expires;  // the attribute's text; no date is read
  std::string name;
  std::string path;  // as received; empty when not given
  bool secure = false;
  std::string value;
  bool added_by_application = false;
};

// A Set-Cookie value split into its cookie (added_by_application false).
Cookie ParseSetCookie(std::string_view header_value);

class CookieJar {
 public:
  std::size_t Count() const { return cookies_.size(); }
  bool Empty() const { return cookies_.empty(); }
  // Callers check the index first (CheckIndex).
  const Cookie& At(std::size_t index) const { return cookies_[index]; }
  Cookie& At(std::size_t index) { return cookies_[index]; }

  // 0 for an index inside the table; else 156 with error_text set.
  int CheckIndex(int index, std::string& error_text) const;

  // Adds a cookie, or updates the one with the same name, domain and path (any case): its
  // expiry, value and Secure flag are replaced, its origin stays.
  void Store(const Cookie& cookie);
  // What the application's AddCookie stores.
  void AddFromApplication(std::string_view name, std::string_view value);

  // Keeps only the application's cookies (same-identity rows collapse, later values winning).
  void Prune();
  void Clear() { cookies_.clear(); }
  // Shortens the table, or appends empty cookies (which count as set by a server).
  void Resize(std::size_t count) { cookies_.resize(count); }

  // "name=value" of every cookie in table order, joined by "; "; empty for an empty table.
  std::string HeaderValue() const;

 private:
  std::vector<Cookie> cookies_;
};

}  // namespace zentrik::http
