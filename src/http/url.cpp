#include "http/url.h"

#include <algorithm>

#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"
#include "framework/text/text_limits.h"

namespace zentrik::http {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

constexpr bool KeptInPath(char c) {
  return c == '&' || c == '*' || (c >= '-' && c <= '9') || (c >= '@' && c <= 'Z') || c == '_' ||
         (c >= 'a' && c <= 'z');
}

constexpr UrlKeepTable MakeTable(bool query) {
  UrlKeepTable table{};
  for (int b = 32; b < 128; ++b) {
    const char c = static_cast<char>(b);
    bool keep = KeptInPath(c);
    if (query && c == '/') keep = false;
    if (query && c == '=') keep = true;
    table[b - 32] = keep ? 1 : 0;
  }
  return table;
}

constexpr UrlKeepTable kPathTable = MakeTable(false);
constexpr UrlKeepTable kQueryTable = MakeTable(true);

// A reference without scheme or authority replaces the last segment of the current path; the
// current query never takes part, so a "/" inside it is not taken for a folder.
void ResolveRelative(std::string_view reference, std::string& path) {
  if (reference.starts_with("./")) reference.remove_prefix(2);
  path.resize(std::min(path.size(), path.find('?')));
  while (!path.empty() && path.back() != '/') path.pop_back();
  if (path.empty()) path.push_back('/');
  path.append(reference);
}

void SplitUserInfo(std::string_view user_info, UrlParts& parts) {
  const std::size_t colon = user_info.find(':');
  parts.user = user_info.substr(0, colon);
  if (colon != kNone) parts.password = user_info.substr(colon + 1);
}

// host, "[v6 literal]" or either followed by ":port".
void SplitHostPort(std::string_view host_port, UrlParts& parts) {
  std::string_view after_host = host_port;
  const std::size_t close = host_port.find(']');
  if (host_port.starts_with('[') && close != kNone) {
    parts.ipv6 = true;
    parts.host = host_port.substr(1, close - 1);
    after_host = host_port.substr(close + 1);
  } else {
    parts.host = host_port.substr(0, host_port.find(':'));
  }
  const std::size_t colon = after_host.find(':');
  if (colon != kNone) parts.port = ParseInt(after_host.substr(colon + 1));
}

void ParseAuthority(std::string_view rest, UrlParts& parts) {
  const std::size_t target = std::min(rest.find('/'), rest.find('?'));
  // An authority that is followed by a query alone still asks for the root.
  if (target == kNone || rest[target] == '?') parts.path.push_back('/');
  if (target != kNone) parts.path.append(rest.substr(target));
  std::string_view authority = rest.substr(0, target);
  const std::size_t at = authority.rfind('@');
  if (at != kNone) {
    SplitUserInfo(authority.substr(0, at), parts);
    authority.remove_prefix(at + 1);
  }
  SplitHostPort(authority, parts);
}

int EncodeTarget(UrlParts& parts, bool encode_query) {
  std::string encoded;
  const int rc = AppendEncodedTarget(encoded, parts.path, encode_query);
  if (rc != kOk) return rc;
  parts.path.swap(encoded);
  return kOk;
}

}  // namespace

int SchemeDefaultPort(std::string_view scheme, int fallback) {
  if (EqualsNoCase(scheme, "http")) return kHttpPort;
  if (EqualsNoCase(scheme, "https")) return kHttpsPort;
  return fallback;
}

int AppendEncodedTarget(std::string& out, std::string_view target, bool encode_query) {
  const std::size_t mark = target.find('?');
  int rc = UrlEncodeWithTable(out, target.substr(0, mark), kPathTable);
  if (rc != kOk || mark == kNone || mark + 1 == target.size()) return rc;
  const std::string_view query = target.substr(mark + 1);
  out.push_back('?');
  if (encode_query) return UrlEncodeWithTable(out, query, kQueryTable);
  if (!CanGrowBy(out.size(), query.size())) return kOutOfMemory;
  out.append(query);
  return kOk;
}

int ParseUrl(std::string_view url, UrlParts& parts, int& default_port, UrlEncoding encoding) {
  parts.user.clear();
  parts.password.clear();
  parts.ipv6 = false;
  std::string_view rest = UpToNul(url);
  bool relative = false;
  if (!rest.starts_with('/')) {
    // A scheme ends at a ":" that comes before any "/" or "?"; otherwise the colon belongs to a
    // relative path or a query.
    const std::size_t stop = rest.find_first_of(":/?");
    if (stop != kNone && rest[stop] == ':') {
      parts.scheme = rest.substr(0, stop);
      const int port = SchemeDefaultPort(parts.scheme, 0);
      if (port != 0) parts.port = default_port = port;
      parts.path.clear();
      rest.remove_prefix(stop + 1);
    }
    relative = !rest.starts_with('/');
  }
  if (relative) {
    ResolveRelative(rest, parts.path);
  } else if (rest.starts_with("//")) {
    // A network-path reference names a new host: it brings its own path, and its own port or
    // the scheme's default, never the previous ones.
    parts.path.clear();
    parts.port = SchemeDefaultPort(parts.scheme, default_port);
    ParseAuthority(rest.substr(2), parts);
  } else {
    parts.path = rest;
  }
  if (encoding.encode) {
    const int rc = EncodeTarget(parts, encoding.encode_query);
    if (rc != kOk) return rc;
  }
  if (parts.path.empty()) parts.path = "/";
  return kOk;
}

}  // namespace zentrik::http
