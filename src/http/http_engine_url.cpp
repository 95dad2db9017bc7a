// Aiming a request: the URL and redirect locations, and whether the open connection is kept.
#include "framework/text/string_helpers.h"
#include "http/http_engine.h"
#include "http/url.h"

namespace zentrik {
namespace {
constexpr char kIdenticalRedirect[] =
    "Attempting to redirect to identical URL.  Aborting connection.";
constexpr char kTooManyRedirects[] = "There were too many redirects.";
}  // namespace

int HttpEngine::SetURL(std::string_view text, bool is_redirect) {
  text = UpToNul(text);
  const std::string old_server = url_server;
  const int old_port = url_port;
  if (text.empty()) {
    url.clear();
    url_scheme = default_scheme;
    url_server.clear();
    url_port = default_port;
    url_path.clear();
    user.clear();
    password.clear();
    return 0;
  }
  http::UrlParts parts;
  if (is_redirect) {
    parts.scheme = url_scheme;
    parts.host = url_server;
    parts.port = url_port;
    parts.path = url_path;
    if (text == url) {
      CloseKeepingError();
      return Fail(kHttpProtocolError, kIdenticalRedirect);
    }
    if (redirects_left <= 0) {
      CloseKeepingError();
      return Fail(kHttpTooManyRedirects, kTooManyRedirects);
    }
    --redirects_left;
  } else {
    if (text.starts_with("http:"))
      default_port = http::kHttpPort;
    else if (text.starts_with("https:"))
      default_port = http::kHttpsPort;
    parts.scheme = default_scheme;
    parts.port = default_port;
    redirects_left = max_redirect_attempts;
  }
  url.assign(text);
  const http::UrlEncoding encoding{is_redirect ? encode_redirect_location : encode_url,
                                   encode_query};
  if (const int rc = http::ParseUrl(text, parts, default_port, encoding); rc != 0) {
    CloseKeepingError();
    return rc;
  }
  // An IPv6 literal needs that family; the next host without one goes back to the family the
  // application chose, or names like 127.0.0.1 and localhost would no longer resolve. A
  // relative redirect keeps the host it came from, and with it the family: only an IPv6
  // literal holds a colon.
  if (parts.ipv6 || parts.host.find(':') != std::string::npos) {
    if (!use_ipv6()) ipv6_from_url_ = true;
    set_use_ipv6(true);
  } else if (ipv6_from_url_ && !parts.host.empty()) {
    ipv6_from_url_ = false;
    set_use_ipv6(false);
  }
  url_path = parts.path;
  if (parts.scheme.empty()) parts.scheme = url_scheme;
  if (parts.host.empty()) parts.host = url_server;
  if (parts.port == 0) parts.port = url_port;
  if (!EqualsNoCase(parts.scheme, url_scheme) || !EqualsNoCase(parts.host, url_server) ||
      parts.port != url_port)
    CloseKeepingError();
  ResetDigest();
  server_auth.challenge.clear();
  proxy_auth.challenge.clear();
  url_scheme = parts.scheme;
  url_server = parts.host;
  url_port = parts.port;
  const bool url_credentials = !parts.user.empty() || !parts.password.empty();
  if ((is_redirect && follow_redirects != 1) || url_credentials) {
    user = parts.user;
    password = parts.password;
  }
  if (!is_redirect) {
    app_host_ = url_server;
    credentials_host_.clear();
  } else if (url_credentials) {
    credentials_host_ = url_server;
  }
  if (const int rc = BuildAuthorization(); rc != 0) {
    CloseKeepingError();
    return rc;
  }
  if (const int rc = BuildProxyAuthorization(); rc != 0) {
    CloseKeepingError();
    return rc;
  }
  auth_round = proxy_auth_round = 0;
  if (!is_redirect && (url_port != old_port || !EqualsNoCase(url_server, old_server)))
    PruneCookies();
  return 0;
}

int HttpEngine::PrepareRepeatRequest() {
  redirects_left = max_redirect_attempts;
  const auto scheme = static_cast<http::AuthScheme>(auth_scheme);
  if (scheme == http::AuthScheme::kDigest || scheme == http::AuthScheme::kNtlm ||
      scheme == http::AuthScheme::kNegotiate) {
    ResetDigest();
    server_auth.challenge.clear();
    if (const int rc = BuildAuthorization(); rc != 0) return rc;
    auth_round = 0;
  }
  if (proxy_auth_scheme == static_cast<uint8_t>(http::AuthScheme::kNtlm)) {
    proxy_auth.challenge.clear();
    if (const int rc = BuildProxyAuthorization(); rc != 0) return rc;
    proxy_auth_round = 0;
  }
  return 0;
}

}  // namespace zentrik
