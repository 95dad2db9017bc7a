#include "http/http_auth.h"

#include <gtest/gtest.h>

namespace zentrik::http {
namespace {

constexpr char kRfcChallenge[] =
    "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
    "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"";
// Gives the client nonce 0a4f113b: its bytes, lowest first.
constexpr uint32_t kRfcCnonceSeed = 0x3b114f0a;

AuthRequest DigestRequest(std::string_view user = "Mufasa") {
  AuthRequest request;
  request.scheme = AuthScheme::kDigest;
  request.user = user;
  request.password = "Circle Of Life";
  request.server = "host.com";
  request.target = "/dir/index.html";
  request.verb = "GET";
  return request;
}

TEST(DigestAuth, AnswersTheChallengeWithFieldsInOrder) {
  AuthState state;
  TakeServerChallenge(kRfcChallenge, AuthScheme::kDigest, kRfcCnonceSeed, state);
  std::string error;
  ASSERT_EQ(BuildAuthorization(DigestRequest(), state, {}, error), 0);
  EXPECT_EQ(state.authorization,
            "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
            "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", uri=\"/dir/index.html\", "
            "algorithm=\"md5\", qop=\"auth\", nc=00000001, cnonce=\"0a4f113b\", "
            "response=\"6629fae49393a05397450978507c4ef1\", "
            "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"");
  ASSERT_EQ(BuildAuthorization(DigestRequest(), state, {}, error), 0);
  EXPECT_NE(state.authorization.find("nc=00000002"), std::string::npos);
}

TEST(DigestAuth, QopChoiceAndItsAbsence) {
  struct Case {
    const char* qop_param;
    const char* chosen;
  };
  const Case cases[] = {
      {"qop=\"auth-int,auth\", ", "auth-int"}, {"qop=\"auth, auth-int\", ", "auth"}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qop_param);
    AuthState state;
    TakeServerChallenge(std::string("Digest ") + c.qop_param + "realm=\"r\", nonce=\"n\"",
                        AuthScheme::kDigest, 1, state);
    EXPECT_EQ(state.digest.qop, c.chosen);
    std::string error;
    ASSERT_EQ(BuildAuthorization(DigestRequest(), state, {}, error), 0);
    const bool has_qop = *c.chosen != '\0';
    EXPECT_EQ(state.authorization.find("nc=") != std::string::npos, has_qop);
    EXPECT_EQ(state.authorization.find("cnonce=") != std::string::npos, has_qop);
  }
}

TEST(DigestAuth, AuthIntCoversTheBody) {
  AuthState state;
  TakeServerChallenge("Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"", AuthScheme::kDigest, 7,
                      state);
  AuthRequest one = DigestRequest();
  one.body = "a=1";
  AuthRequest two = one;
  two.body = "a=2";
  EXPECT_NE(DigestResponse(one, state.digest), DigestResponse(two, state.digest));
}

TEST(DigestAuth, UnknownQopFailsAndKeepsTheFieldsSoFar) {
  AuthState state;
  TakeServerChallenge("Digest realm=\"r\", nonce=\"n\", qop=\"AUTH\"", AuthScheme::kDigest, 1,
                      state);
  std::string error;
  EXPECT_EQ(BuildAuthorization(DigestRequest(), state, {}, error), kErrDigestQop);
  EXPECT_EQ(error, "Digest authentication error: unknown qop value.");
  EXPECT_EQ(state.authorization,
            "Digest username=\"Mufasa\", realm=\"r\", nonce=\"n\", uri=\"/dir/index.html\", "
            "algorithm=\"md5\"");
}

TEST(DigestAuth, OnlyMd5ChallengesAreAnswered) {
  for (const bool md5_first : {true, false}) {
    AuthState state;
    const char* md5 = "Digest realm=\"r\", nonce=\"md5nonce\", algorithm=MD5";
    const char* other = "Digest realm=\"r\", nonce=\"shanonce\", algorithm=SHA-256";
    TakeServerChallenge(md5_first ? md5 : other, AuthScheme::kDigest, 1, state);
    TakeServerChallenge(md5_first ? other : md5, AuthScheme::kDigest, 1, state);
    EXPECT_EQ(state.digest.nonce, "md5nonce");
    EXPECT_EQ(state.digest.algorithm, "MD5");
  }
}

TEST(DigestAuth, QuotesInUserOrPathCannotAddFields) {
  struct Case {
    const char* plain;
    const char* quoted;
  };
  const Case cases[] = {
      {"a\"b", "\"a\\\"b\""},
      {"x\\\"y", "\"x\\\\\\\"y\""},
      {"DOM\\user", "\"DOM\\user\""},
      {"tail\\", "\"tail\\\\\""},
      {"q\", response=\"0", "\"q\\\", response=\\\"0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    AuthState state;
    TakeServerChallenge("Digest realm=\"r\", nonce=\"n\"", AuthScheme::kDigest, 1, state);
    AuthRequest request = DigestRequest(c.plain);
    request.target = c.plain;
    std::string error;
    ASSERT_EQ(BuildAuthorization(request, state, {}, error), 0);
    const std::string& value = state.authorization;
    EXPECT_NE(value.find(std::string("username=") + c.quoted + ","), std::string::npos) << value;
    EXPECT_NE(value.find(std::string("uri=") + c.quoted + ","), std::string::npos) << value;
    // The hash is over the plain values.
    EXPECT_NE(value.find(DigestResponse(request, state.digest)), std::string::npos);
  }
}

TEST(BasicAuth, BuildsFromCredentialsOnly) {
  AuthRequest request;
  request.user = "Aladdin";
  request.password = "open sesame";
  AuthState state;
  std::string error;
  ASSERT_EQ(BuildAuthorization(request, state, {}, error), 0);
  EXPECT_EQ(state.authorization, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");

  request.user = request.password = "";
  ASSERT_EQ(BuildAuthorization(request, state, {}, error), 0);
  EXPECT_EQ(state.authorization, "");

  request.scheme = AuthScheme::kNone;
  state.authorization = "Custom x";
  ASSERT_EQ(BuildAuthorization(request, state, {}, error), 0);
  EXPECT_EQ(state.authorization, "Custom x");
  TakeServerChallenge("Basic realm=\"r\"", AuthScheme::kNone, 1, state);
  EXPECT_EQ(state.authorization, "");
}

struct TokenLog {
  std::vector<std::string> calls;
  int result = 0;
  TokenMaker Maker() {
    return [this](const TokenRequest& r, std::string& token) {
      calls.push_back(std::string(r.package) + "|" + std::string(r.target) + "|" +
                      std::string(r.challenge) + "|" + (r.start ? "start" : "next"));
      token = "T" + std::to_string(calls.size());
      return result;
    };
  }
};

TEST(HandshakeAuth, TokensFollowTheChallenge) {
  TokenLog log;
  AuthRequest request;
  request.scheme = AuthScheme::kNtlm;
  request.server = "srv.example";
  AuthState state;
  std::string error;
  ASSERT_EQ(BuildAuthorization(request, state, log.Maker(), error), 0);
  EXPECT_EQ(state.authorization, "NTLM T1");
  TakeServerChallenge("Negotiate ignored", AuthScheme::kNtlm, 1, state);
  EXPECT_EQ(state.challenge, "");
  TakeServerChallenge("ntlm TlRMTVNT", AuthScheme::kNtlm, 1, state);
  EXPECT_EQ(state.authorization, "");
  ASSERT_EQ(BuildAuthorization(request, state, log.Maker(), error), 0);
  EXPECT_EQ(state.authorization, "NTLM T2");

  request.scheme = AuthScheme::kNegotiate;
  AuthState negotiate;
  ASSERT_EQ(BuildAuthorization(request, negotiate, log.Maker(), error), 0);
  request.kerberos_spn = "HTTP/alias.example";
  ASSERT_EQ(BuildAuthorization(request, negotiate, log.Maker(), error), 0);
  EXPECT_EQ(negotiate.authorization, "Negotiate T4");
  const std::vector<std::string> expected = {
      "NTLM|srv.example||start", "NTLM|srv.example|TlRMTVNT|next",
      "Negotiate|HTTP/srv.example||start", "Negotiate|HTTP/alias.example||start"};
  EXPECT_EQ(log.calls, expected);

  log.result = 1234;
  EXPECT_EQ(BuildAuthorization(request, negotiate, log.Maker(), error), 1234);
  EXPECT_EQ(negotiate.authorization, "");
}

TEST(HandshakeAuth, BuiltInNtlmStartsWithItsNegotiateMessage) {
  auth::AuthExchange exchange;
  exchange.use_system_sspi = false;
  std::string error;
  AuthRequest request;
  request.scheme = AuthScheme::kNtlm;
  request.user = "DOMAIN\\user";
  request.password = "pw";
  request.server = "srv.example";
  AuthState state;
  ASSERT_EQ(BuildAuthorization(request, state, ExchangeTokens(exchange, error), error), 0);
  EXPECT_TRUE(state.authorization.starts_with("NTLM TlRMTVNTUAAB")) << state.authorization;
}

TEST(ProxyAuth, BasicOrNtlmOnly) {
  TokenLog log;
  AuthState state;
  // Scheme names are case-insensitive, and the NTLM challenge may follow another.
  TakeProxyChallenge("Basic realm=\"a, b\", ntlm xyz", state);
  EXPECT_EQ(state.challenge, "xyz");
  TakeProxyChallenge("Basic realm=p", state);
  EXPECT_EQ(state.challenge, "xyz");
  TakeProxyChallenge("NTLM abc", state);
  EXPECT_EQ(state.challenge, "abc");
  ASSERT_EQ(
      BuildProxyAuthorization(AuthScheme::kNtlm, "u", "p", "proxy.example", state, log.Maker()), 0);
  EXPECT_EQ(state.authorization, "NTLM T1");
  EXPECT_EQ(log.calls.front(), "NTLM|proxy.example|abc|next");
  ASSERT_EQ(BuildProxyAuthorization(AuthScheme::kBasic, "u", "p", "", state, {}), 0);
  EXPECT_EQ(state.authorization, "Basic dTpw");
  ASSERT_EQ(BuildProxyAuthorization(AuthScheme::kDigest, "u", "p", "", state, {}), 0);
  EXPECT_EQ(state.authorization, "");
}

}  // namespace
}  // namespace zentrik::http
