// The SASL side of the bind: each step turns the server's last credentials into the client's
// next ones, which the following bind request carries.
#include <string>

#include "framework/text/encoders.h"
#include "netservices/ldap/ldap_engine.h"

namespace zentrik::ldap {
namespace {

constexpr char kDigestFailed[] = "SASL DIGEST-MD5 authentication failed.";

// The client's next credentials from a base64 token; an empty token sends none.
int TakeToken(std::string& credentials, std::string token) {
  if (const int code = Base64DecodeInPlace(token)) return code;
  credentials = std::move(token);
  return 0;
}

}  // namespace

int LdapEngine::SaslStep() {
  std::string challenge;
  if (const int code = Base64EncodeAppend(challenge, sasl_credentials_, true)) return code;
  switch (auth_mechanism_) {
    case AuthMechanism::kSimple:
      return 0;
    case AuthMechanism::kDigestMd5:
      return SaslDigestStep();
    case AuthMechanism::kGssSpnego: {
      if (challenge.empty()) {
        if (const int code = BeginAuth("Negotiate", dn, password)) return code;
      }
      std::string token;
      if (const int code = MakeAuthToken(token, "Negotiate", GetRemoteHost(), challenge)) {
        return code;
      }
      return TakeToken(sasl_credentials_, std::move(token));
    }
    case AuthMechanism::kGssapi:
      return SaslGssapiStep(challenge);
  }
  return 0;
}

int LdapEngine::SaslDigestStep() {
  if (sasl_credentials_.empty()) {
    // The first bind names the mechanism only; the server answers with its challenge.
    digest_.Reset();
    digest_.SetDigestUri("ldap/" + remote_host_text());
    digest_.SetErrorTarget(&mutable_error_text());
    return 0;
  }
  if (digest_.step() >= 2) {
    if (const int code = CheckRspAuth(sasl_credentials_)) return code;
    sasl_credentials_.clear();
    return 0;
  }
  std::string challenge;
  if (const int code = Base64EncodeAppend(challenge, sasl_credentials_)) return code;
  if (const int code = digest_.ParseChallenge(challenge)) return code;
  std::string response;
  if (const int code = digest_.BuildResponse(dn, password, "u:" + dn, response)) return code;
  return TakeToken(sasl_credentials_, std::move(response));
}

int LdapEngine::SaslGssapiStep(const std::string& challenge) {
  std::string token;
  if (challenge.empty()) {
    gssapi_context_done_ = false;
    if (const int code = BeginAuth("Kerberos", dn, password)) return code;
  }
  if (gssapi_context_done_) {
    // The context is complete: this challenge offers the security layers.
    if (const int code =
            auth().GssapiSecurityLayerReply(token, challenge, {}, mutable_error_text())) {
      return code;
    }
    return TakeToken(sasl_credentials_, std::move(token));
  }
  const std::string spn = kerberos_spn().empty() ? "LDAP/" + GetRemoteHost() : kerberos_spn();
  if (const int code = MakeAuthToken(token, "Kerberos", spn, challenge)) return code;
  gssapi_context_done_ = token.empty() && !challenge.empty();
  return TakeToken(sasl_credentials_, std::move(token));
}

int LdapEngine::CheckRspAuth(std::string_view credentials) {
  if (auth_mechanism_ != AuthMechanism::kDigestMd5 || credentials.empty() || digest_.step() != 2) {
    return 0;
  }
  std::string text;
  if (const int code = Base64EncodeAppend(text, credentials)) return code;
  if (digest_.ParseChallenge(text) == 0) return 0;
  // A server that cannot prove it knows the password is not the one we meant to reach.
  FailAction(kSaslMismatch, kDigestFailed);
  SetConnected(false);
  return Fail(kSaslMismatch, kDigestFailed);
}

}  // namespace zentrik::ldap
