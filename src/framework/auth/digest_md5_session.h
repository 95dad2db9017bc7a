#pragma once

// SASL DIGEST-MD5 client (RFC 2831) for IMAP, POP, LDAP and XMPP. The caller sets the digest-uri
// (for example "imap/" and the host name) before building the response, and may point the
// session at its own error text.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zentrik::auth {

inline constexpr int kErrSaslFailed = -1;

class DigestMd5Session {
 public:
  DigestMd5Session() { Reset(); }

  // Step 1, nonce count 1, every text empty.
  int Reset();

  // Step 1 reads the server's directives and picks qop and cnonce; step 2 checks the server's
  // rspauth against the value the response implies (-1 with "SASL DIGEST-MD5 authentication
  // failed." when it is missing or differs). An empty challenge does nothing.
  int ParseChallenge(std::string_view base64_challenge);

  // Appends the base64 digest-response.
  int BuildResponse(std::string_view user, std::string_view password,
                    std::string_view authorization_id, std::string& out);

  // out := the value of the first "name=" in the decoded challenge (plain substring search).
  static int ReadDirective(std::string_view challenge, std::string_view name, std::string& out);

  void SetDigestUri(std::string_view uri) { digest_uri_.assign(uri); }
  void SetErrorTarget(std::string* target) { error_target_ = target; }
  // Replaces the tick-derived cnonce, for published test vectors.
  void SetCnonceSource(std::function<std::string()> source) { cnonce_source_ = std::move(source); }

  int step() const { return step_; }
  const std::string& qop() const { return qop_; }
  const std::string& realm() const { return realm_; }
  const std::string& nonce() const { return nonce_; }
  const std::string& cnonce() const { return cnonce_; }
  const std::string& rspauth() const { return rspauth_; }

 private:
  void ReadFirstChallenge(std::string_view challenge);
  std::string MakeCnonce() const;
  std::string HexHashA1(std::string_view user, std::string_view password,
                        std::string_view authorization_id) const;
  std::string Digest(std::string_view hex_a1, std::string_view nc, std::string_view a2) const;
  bool AuthzInA1(std::string_view authorization_id) const;

  int step_ = 1;
  uint32_t nonce_count_ = 1;
  std::string digest_uri_, charset_, qop_, algorithm_, realm_, nonce_, opaque_, cnonce_, rspauth_;
  std::string expected_rspauth_;
  std::string* error_target_ = nullptr;
  std::function<std::string()> cnonce_source_;
};

// base64 of authorisation identity, NUL, user, NUL, password, on one line (RFC 4616).
int SaslPlainResponse(std::string_view user, std::string_view password,
                      std::string_view authorization_id, std::string& out);

// base64 of the user, a blank and the lower-case hex HMAC-MD5 of the decoded challenge keyed with
// the password (RFC 2195).
std::string CramMd5Response(std::string_view base64_challenge, std::string_view user,
                            std::string_view password);

}  // namespace zentrik::auth
