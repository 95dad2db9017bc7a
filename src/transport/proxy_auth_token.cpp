#include "transport/proxy_auth_token.h"

#include "transport/socket_engine.h"

namespace zentrik {

int MakeProxyAuthToken(SocketEngine& engine, std::string_view package, std::string_view target,
                       std::string_view user, std::string_view password, std::string_view challenge,
                       std::string* token) {
  auth::AuthExchange& exchange = engine.auth();
  std::string& error_text = engine.mutable_error_text();
  if (challenge.empty()) {
    // UseSystemSSPI picks the system packages or the built-in NTLM client.
    exchange.use_system_sspi = engine.use_system_sspi();
    if (const int code = exchange.Begin(package, user, password, error_text); code != 0)
      return code;
  }
  return exchange.MakeAuthToken(*token, package, target, challenge, error_text);
}

}  // namespace zentrik
