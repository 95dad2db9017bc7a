// The authentication setters and the building of Authorization and Proxy-Authorization.
#include "http/http_engine.h"

namespace zentrik {
namespace {
// For these schemes SetUser and SetPassword build nothing ahead: the value is made in
// RepeatForAuth, once a 401 has arrived.
bool IsHandshake(uint8_t scheme) {
  return scheme == static_cast<uint8_t>(http::AuthScheme::kNtlm) ||
         scheme == static_cast<uint8_t>(http::AuthScheme::kNegotiate);
}
}  // namespace

// Set the scheme before the credentials: changing it, say from 1 to 2, drops the user, the
// password and any ready Authorization value, while setting the same scheme again keeps all three.
int HttpEngine::SetAuthScheme(int scheme) {
  // The stored challenge goes even when the scheme stays the same, so no later value is computed
  // from an old one.
  server_auth.challenge.clear();
  if (scheme != auth_scheme) {
    user.clear();
    password.clear();
    server_auth.authorization.clear();
  }
  auth_scheme = static_cast<uint8_t>(scheme);
  // A handshake must stay on one connection.
  if (IsHandshake(auth_scheme)) keep_alive = true;
  return 0;
}

int HttpEngine::SetProxyAuthScheme(int scheme) {
  proxy_auth.challenge.clear();
  if (scheme != proxy_auth_scheme) {
    proxy_user.clear();
    proxy_password.clear();
    proxy_auth.authorization.clear();
  }
  proxy_auth_scheme = static_cast<uint8_t>(scheme);
  if (proxy_auth_scheme == static_cast<uint8_t>(http::AuthScheme::kNtlm)) keep_alive = true;
  return 0;
}

int HttpEngine::SetUser(std::string_view text) {
  user.assign(text);
  server_auth.challenge.clear();
  // Credentials that a Redirect handler gives are meant for the redirect's host.
  if (in_redirect_event_) credentials_host_ = url_server;
  // With other schemes the value is rebuilt on each change, so a user set before its password is
  // first built with the password held until then.
  return IsHandshake(auth_scheme) ? 0 : BuildAuthorization();
}

int HttpEngine::SetPassword(std::string_view text) {
  password.assign(text);
  server_auth.challenge.clear();
  if (in_redirect_event_) credentials_host_ = url_server;
  return IsHandshake(auth_scheme) ? 0 : BuildAuthorization();
}

int HttpEngine::SetProxyUser(std::string_view text) {
  proxy_user.assign(text);
  return BuildProxyAuthorization();
}

int HttpEngine::SetProxyPassword(std::string_view text) {
  proxy_password.assign(text);
  return BuildProxyAuthorization();
}

// Host, path, verb and body go in as they stand at this call, so a value that depends on them fits
// only the request being prepared.
int HttpEngine::BuildAuthorization() {
  const http::AuthRequest request{static_cast<http::AuthScheme>(auth_scheme),
                                  user,
                                  password,
                                  url_server,
                                  url_path,
                                  request_verb,
                                  post_data,
                                  kerberos_spn()};
  // Receives the reason for a failure, which Fail then reports; RepeatForAuth passes it on under
  // kHttpProtocolError.
  std::string text;
  const int rc =
      http::BuildAuthorization(request, server_auth, http::ExchangeTokens(auth(), text), text);
  if (rc != 0) return Fail(rc, text);
  return 0;
}

int HttpEngine::BuildProxyAuthorization() {
  std::string text;
  const int rc = http::BuildProxyAuthorization(static_cast<http::AuthScheme>(proxy_auth_scheme),
                                               proxy_user, proxy_password, proxy_server, proxy_auth,
                                               http::ExchangeTokens(auth(), text));
  if (rc != 0) return Fail(rc, text);
  return 0;
}

}  // namespace zentrik
