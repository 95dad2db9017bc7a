#include "transport/proxy_auth_token.h"

#include "transport/socket_engine.h"

namespace zentrik {

int MakeProxyAuthToken(SocketEngine& engine, std::string_view package, std::string_view,
                       std::string_view, std::string_view, std::string* token) {
  token->clear();
  // The NTLM and Negotiate sessions are not part of this build yet.
  constexpr int kNoSession = -1;
  return engine.Fail(kNoSession, std::string(package) + " authentication is not available.");
}

}  // namespace zentrik
