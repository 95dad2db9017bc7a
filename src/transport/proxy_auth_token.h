#pragma once
// The one place where the HTTP token tunnels obtain their NTLM or Negotiate tokens.

#include <string>
#include <string_view>

namespace zentrik {

class SocketEngine;

// An empty challenge starts the exchange for the package with the user and password and gives
// the first token; a challenge gives the answer to it. Tokens and challenges are base64
// text. 0, or a failure code with the engine's error text set.
int MakeProxyAuthToken(SocketEngine& engine, std::string_view package, std::string_view target,
                       std::string_view user, std::string_view password, std::string_view challenge,
                       std::string* token);

}  // namespace zentrik
