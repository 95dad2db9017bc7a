#pragma once

// Authorization and Proxy-Authorization values for Basic, Digest, NTLM and Negotiate, and the
// challenges of WWW-Authenticate and Proxy-Authenticate headers they answer.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/auth/auth_exchange.h"

namespace zentrik::http {

inline constexpr int kErrDigestQop = 151;

enum class AuthScheme : uint8_t {
  kBasic = 0,
  kDigest = 1,
  kNone = 2,  // the value is sent as the application set it
  kNtlm = 4,
  kNegotiate = 5,
};

// The last Digest challenge.
struct DigestChallenge {
  std::string realm;
  std::string qop;  // reduced to the one value that will be used
  std::string algorithm = "md5";
  std::string nonce;
  std::string cnonce;
  std::string opaque;
  int nonce_count = 0;  // values built for this nonce

  void Reset() { *this = DigestChallenge{}; }
};

// What a server or proxy asked for, kept between the legs of a handshake.
struct AuthState {
  std::string authorization;  // the header value; empty sends none
  std::string challenge;      // base64 token after "NTLM" or "Negotiate"; empty on a first leg
  DigestChallenge digest;
};

// One token of an NTLM or Negotiate exchange, made by the framework's security packages. With
// start set a new exchange begins with the credentials; challenge is the server's base64 token
// (empty for the first leg). The function puts the next base64 token in token and returns 0,
// or returns the exchange's error code.
struct TokenRequest {
  std::string_view package;  // "NTLM" or "Negotiate"
  std::string_view user;
  std::string_view password;
  std::string_view target;
  std::string_view challenge;
  bool start = false;
};
using TokenMaker = std::function<int(const TokenRequest& request, std::string& token)>;

// Tokens from the framework's exchange (system packages or the built-in NTLM client, as its
// use_system_sspi says); a failure leaves the exchange's text in error_text.
TokenMaker ExchangeTokens(auth::AuthExchange& exchange, std::string& error_text);

// Inputs of a server Authorization value.
struct AuthRequest {
  AuthScheme scheme = AuthScheme::kBasic;
  std::string_view user;
  std::string_view password;
  std::string_view server;  // URLServer
  std::string_view target;  // URLPath, the Digest uri
  std::string_view verb;
  std::string_view body;          // hashed for qop auth-int
  std::string_view kerberos_spn;  // Negotiate target when not empty
};

// A WWW-Authenticate value: empties the Authorization, then stores the challenge of the scheme
// in use (any Digest challenge whose algorithm is MD5 or MD5-sess). cnonce_seed gives the
// Digest client nonce.
void TakeServerChallenge(std::string_view value, AuthScheme scheme, uint32_t cnonce_seed,
                         AuthState& state);
// A Proxy-Authenticate value: empties the Proxy-Authorization and keeps an NTLM challenge.
void TakeProxyChallenge(std::string_view value, AuthState& state);

// Rebuilds state.authorization. 0, 151 with "Digest authentication error: unknown qop value."
// in error_text for a qop other than auth and auth-int, or the token maker's code.
int BuildAuthorization(const AuthRequest& request, AuthState& state, const TokenMaker& tokens,
                       std::string& error_text);
// The same for a proxy: Basic or NTLM (target is ProxyServer); other schemes build nothing.
int BuildProxyAuthorization(AuthScheme scheme, std::string_view user, std::string_view password,
                            std::string_view proxy_server, AuthState& state,
                            const TokenMaker& tokens);

// The quoted Digest response value for the current challenge and count.
std::string DigestResponse(const AuthRequest& request, const DigestChallenge& digest);

}  // namespace zentrik::http
