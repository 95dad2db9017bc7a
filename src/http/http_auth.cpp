#include "http/http_auth.h"

#include <cstdio>
#include <utility>

#include "framework/auth/http_challenges.h"
#include "framework/crypto/md5.h"
#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"

namespace zentrik::http {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kUnknownQop = "Digest authentication error: unknown qop value.";

std::string Md5Hex(std::string_view bytes) {
  const crypto::Md5Bytes digest = crypto::Md5(bytes);
  std::string hex;
  HexEncodeLowerAppend(hex, {reinterpret_cast<const char*>(digest.data()), digest.size()});
  return hex;
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

// The value between double quotes. A quote inside gets a backslash, and backslashes directly
// before any quote (the closing one included) are doubled, so the value cannot end its field
// early and add others; lone backslashes stay, as in a domain\user name.
void AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t run = 0;
  for (const char c : text) {
    if (c == '\\') {
      ++run;
      continue;
    }
    const std::size_t doubled = c == '"' ? 2 * run + 1 : run;
    out.append(doubled, '\\');
    out.push_back(c);
    run = 0;
  }
  out.append(2 * run, '\\');
  out.push_back('"');
}

void StoreDigestParam(std::string_view name, std::string_view value, DigestChallenge& digest) {
  if (EqualsNoCase(name, "realm")) {
    digest.realm = value;
  } else if (EqualsNoCase(name, "qop")) {
    digest.qop = value;
  } else if (EqualsNoCase(name, "algorithm")) {
    digest.algorithm = value;
  } else if (EqualsNoCase(name, "nonce")) {
    digest.nonce = value;
  } else if (EqualsNoCase(name, "opaque")) {
    digest.opaque = value;
  }
}

void ReduceQop(std::string& qop) {
  if (qop.starts_with("auth,")) {
    qop = "auth";
  } else if (qop.find("auth-int") != kNone) {
    qop = "auth-int";
  } else if (qop.find("auth") != kNone) {
    qop = "auth";
  }
}

bool KnownDigestAlgorithm(std::string_view algorithm) {
  return EqualsNoCase(algorithm, "MD5") || EqualsNoCase(algorithm, "MD5-sess");
}

void TakeDigestChallenge(const auth::HttpChallenge& challenge, uint32_t cnonce_seed,
                         DigestChallenge& digest) {
  DigestChallenge parsed;
  for (const auto& [name, value] : challenge.params) StoreDigestParam(name, value, parsed);
  // No value over another algorithm could be right, so such a challenge is passed over and an
  // MD5 one offered beside it is answered.
  if (!KnownDigestAlgorithm(parsed.algorithm)) return;
  ReduceQop(parsed.qop);
  if (!parsed.qop.empty()) {
    const uint32_t swapped = (cnonce_seed >> 24) | ((cnonce_seed >> 8) & 0xFF00) |
                             ((cnonce_seed << 8) & 0xFF0000) | (cnonce_seed << 24);
    parsed.cnonce = Hex8(swapped);
  }
  digest = std::move(parsed);
}

int MakeToken(std::string_view package, std::string_view user, std::string_view password,
              std::string_view target, AuthState& state, const TokenMaker& tokens) {
  if (!tokens) return 0;
  const TokenRequest request{
      package, user, password, target, state.challenge, state.challenge.empty()};
  std::string token;
  const int rc = tokens(request, token);
  if (rc != 0) return rc;
  state.authorization.assign(package).append(" ").append(token);
  return 0;
}

void BuildBasic(std::string_view user, std::string_view password, std::string& out) {
  std::string pair(user);
  pair.append(":").append(password);
  out = "Basic ";
  Base64EncodeAppend(out, pair);
}

int BuildDigest(const AuthRequest& request, DigestChallenge& digest, std::string& out,
                std::string& error_text) {
  if (digest.nonce.empty() || request.user.empty()) return 0;
  out = "Digest username=";
  AppendQuoted(out, request.user);
  out.append(", realm=");
  AppendQuoted(out, digest.realm);
  out.append(", nonce=");
  AppendQuoted(out, digest.nonce);
  out.append(", uri=");
  AppendQuoted(out, request.target);
  out.append(", algorithm=");
  AppendQuoted(out, digest.algorithm);
  if (!digest.qop.empty()) {
    if (digest.qop != "auth-int" && digest.qop != "auth") {
      error_text = kUnknownQop;
      return kErrDigestQop;
    }
    ++digest.nonce_count;
    out.append(", qop=");
    AppendQuoted(out, digest.qop);
    out.append(", nc=").append(Hex8(static_cast<uint32_t>(digest.nonce_count)));
    out.append(", cnonce=");
    AppendQuoted(out, digest.cnonce);
  }
  out.append(", response=");
  AppendQuoted(out, DigestResponse(request, digest));
  if (!digest.opaque.empty()) {
    out.append(", opaque=");
    AppendQuoted(out, digest.opaque);
  }
  return 0;
}

}  // namespace

TokenMaker ExchangeTokens(auth::AuthExchange& exchange, std::string& error_text) {
  return [&exchange, &error_text](const TokenRequest& r, std::string& token) {
    if (r.start) {
      const int rc = exchange.Begin(r.package, r.user, r.password, error_text);
      if (rc != 0) return rc;
    }
    return exchange.MakeAuthToken(token, r.package, r.target, r.challenge, error_text);
  };
}

void TakeServerChallenge(std::string_view value, AuthScheme scheme, uint32_t cnonce_seed,
                         AuthState& state) {
  state.authorization.clear();
  // A server may offer several schemes in one header: the one in use is taken wherever it
  // stands, and a handshake scheme's first challenge is its token.
  bool token_taken = false;
  for (const auth::HttpChallenge& challenge : auth::ReadHttpChallenges(value)) {
    const bool ntlm = EqualsNoCase(challenge.scheme, "NTLM") && scheme == AuthScheme::kNtlm;
    const bool negotiate =
        EqualsNoCase(challenge.scheme, "Negotiate") && scheme == AuthScheme::kNegotiate;
    if ((ntlm || negotiate) && !token_taken) {
      state.challenge = challenge.token;
      token_taken = true;
    } else if (EqualsNoCase(challenge.scheme, "Digest")) {
      TakeDigestChallenge(challenge, cnonce_seed, state.digest);
    }
  }
}

void TakeProxyChallenge(std::string_view value, AuthState& state) {
  state.authorization.clear();
  // Scheme names are case-insensitive: a proxy that writes "ntlm" means NTLM.
  for (const auth::HttpChallenge& challenge : auth::ReadHttpChallenges(value)) {
    if (EqualsNoCase(challenge.scheme, "NTLM")) {
      state.challenge = challenge.token;
      return;
    }
  }
}

std::string DigestResponse(const AuthRequest& request, const DigestChallenge& digest) {
  std::string a1;
  if (KnownDigestAlgorithm(digest.algorithm)) {
    a1.assign(request.user).append(":").append(digest.realm).append(":").append(request.password);
    if (EqualsNoCase(digest.algorithm, "MD5-sess")) {
      a1 = Md5Hex(a1).append(":").append(digest.nonce).append(":").append(digest.cnonce);
    }
  }
  std::string a2(request.verb);
  a2.append(":").append(request.target);
  if (digest.qop == "auth-int") a2.append(":").append(Md5Hex(request.body));
  std::string text = Md5Hex(a1);
  text.append(":").append(digest.nonce).append(":");
  if (!digest.qop.empty()) {
    text.append(Hex8(static_cast<uint32_t>(digest.nonce_count))).append(":");
    text.append(digest.cnonce).append(":").append(digest.qop).append(":");
  }
  text.append(Md5Hex(a2));
  return Md5Hex(text);
}

int BuildAuthorization(const AuthRequest& request, AuthState& state, const TokenMaker& tokens,
                       std::string& error_text) {
  const AuthScheme scheme = request.scheme;
  if (scheme == AuthScheme::kNone) return 0;
  state.authorization.clear();
  const bool handshake = scheme == AuthScheme::kNtlm || scheme == AuthScheme::kNegotiate;
  if (request.user.empty() && request.password.empty() && !handshake) return 0;
  switch (scheme) {
    case AuthScheme::kBasic:
      BuildBasic(request.user, request.password, state.authorization);
      return 0;
    case AuthScheme::kDigest:
      return BuildDigest(request, state.digest, state.authorization, error_text);
    case AuthScheme::kNtlm:
      return MakeToken("NTLM", request.user, request.password, request.server, state, tokens);
    case AuthScheme::kNegotiate: {
      std::string target(request.kerberos_spn);
      if (target.empty()) target.assign("HTTP/").append(request.server);
      return MakeToken("Negotiate", request.user, request.password, target, state, tokens);
    }
    default:
      return 0;
  }
}

int BuildProxyAuthorization(AuthScheme scheme, std::string_view user, std::string_view password,
                            std::string_view proxy_server, AuthState& state,
                            const TokenMaker& tokens) {
  if (scheme == AuthScheme::kNone) return 0;
  state.authorization.clear();
  if (scheme == AuthScheme::kBasic) {
    if (!user.empty() || !password.empty()) BuildBasic(user, password, state.authorization);
    return 0;
  }
  if (scheme == AuthScheme::kNtlm) {
    return MakeToken("NTLM", user, password, proxy_server, state, tokens);
  }
  return 0;
}

}  // namespace zentrik::http
