#pragma once

// The authentication token chain shared by every protocol that offers NTLM, Negotiate or
// Kerberos: the server's base64 challenge in, the base64 token to send out. UseSystemSSPI picks
// the system packages or the built-in NTLM client. A socket engine holds one exchange and
// forwards to it; failures copy the session's text into the caller's error text.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/auth/ntlm_session.h"
#include "framework/auth/sspi_session.h"

namespace zentrik::auth {

inline constexpr int kErrNotAvailable = 306;

class AuthExchange {
 public:
  AuthExchange() = default;
  explicit AuthExchange(const platform::SspiFunctions& functions) : sspi_(functions) {}

  bool use_system_sspi = true;

  // Starts the exchange on the session that use_system_sspi selects; the error text is set on
  // failure.
  int Begin(std::string_view package, std::string_view user, std::string_view password,
            std::string& error_text);

  // out := the next token in base64 (the first token for an empty challenge).
  int MakeAuthToken(std::string& out, std::string_view package, std::string_view target,
                    std::string_view base64_challenge, std::string& error_text);
  // As MakeAuthToken, appending to out; out is unchanged on failure and when there is no token.
  int AppendAuthToken(std::string& out, std::string_view package, std::string_view target,
                      std::string_view base64_challenge, std::string& error_text);

  // The GSSAPI security layer (system packages only; 306 otherwise). Results are appended to out
  // in base64.
  int GssapiWrap(std::string& out, std::string_view data, uint32_t sequence, bool sign_only,
                 std::string& error_text);
  int GssapiUnwrap(std::string& out, std::string_view base64_token, uint32_t sequence,
                   bool* not_encrypted, std::string& error_text);
  // The answer to the server's last GSSAPI challenge: no security layer, maximum size 0, and the
  // authorisation identity when one is given.
  int GssapiSecurityLayerReply(std::string& out, std::string_view base64_server_token,
                               std::string_view authorization_id, std::string& error_text);

  SspiSession& sspi() { return sspi_; }
  NtlmSession& ntlm() { return ntlm_; }

 private:
  SspiSession sspi_;
  NtlmSession ntlm_;
};

}  // namespace zentrik::auth
