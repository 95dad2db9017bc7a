#pragma once

// Splitting request URLs and redirect locations into the parts a request is aimed by, and the
// percent-encoding of the request target.

#include <string>
#include <string_view>

namespace zentrik::http {

inline constexpr int kHttpPort = 80;
inline constexpr int kHttpsPort = 443;

// The parts of a URL. Scheme, host, port and path are in-out: the values passed in are what a
// URL without those parts leaves in place, so a relative location resolves against them.
struct UrlParts {
  std::string scheme;
  std::string host;
  int port = 0;
  // Request target: the path and, after "?", the query, encoded when asked.
  std::string path;
  // Credentials of the URL; empty when it names none.
  std::string user;
  std::string password;
  // Set for a bracketed host; the caller switches its sockets to IPv6 then.
  bool ipv6 = false;
};

struct UrlEncoding {
  bool encode = false;       // percent-encode the path (and the query, below)
  bool encode_query = true;  // with encode: encode the query with the query table
};

// Splits url into parts (see UrlParts for the in-out rule). default_port becomes 80 or 443 when
// the url names the http or https scheme. Returns 0, or 200 when a text would grow too long.
int ParseUrl(std::string_view url, UrlParts& parts, int& default_port, UrlEncoding encoding);

// The default port of a scheme: 80 for http, 443 for https, else fallback.
int SchemeDefaultPort(std::string_view scheme, int fallback);

// Appends the path with the path table and, when encode_query, the query with the query table
// (slash encoded, "=" kept); an unencoded query is appended as it is. Returns 0 or 200.
int AppendEncodedTarget(std::string& out, std::string_view target, bool encode_query);

}  // namespace zentrik::http
