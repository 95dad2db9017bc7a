#include "transport/proxy_auth_token.h"

#include "transport/socket_engine.h"

namespace zentrik {

int MakeProxyAuthToken(SocketEngine& engine, std::string_view package, std::string_view target,
                       std::string_view user, std::string_view password, std::string_view challenge,
                       std::string* token) {
  // UseSystemSSPI picks the system packages or the built-in NTLM client.
  if (challenge.empty()) {
    if (const int code = engine.BeginAuth(package, user, password); code != 0) return code;
  }
  return engine.MakeAuthToken(*token, package, target, challenge);
}

}  // namespace zentrik
