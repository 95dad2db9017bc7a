/*
 * Checks SASL answers for DIGEST-MD5, PLAIN and CRAM-MD5 against published exchanges and edge
 * cases. The digest tests run a session through ParseChallenge, BuildResponse and a second
 * ParseChallenge that verifies the server's proof. Messages travel as base64, so small helpers
 * encode the challenges and decode the answers. A fixed cnonce makes the digest repeatable; with a
 * random one the expected hashes could not match.
 */
#include <gtest/gtest.h>

#include "framework/auth/digest_md5_session.h"
#include "framework/text/encoders.h"

namespace zentrik::auth {
namespace {

std::string B64(std::string_view text) {
  std::string out;
  Base64EncodeAppend(out, text);
  return out;
}

// Takes its argument by value because the decoder overwrites the string it is given.
std::string Decoded(std::string base64) {
  Base64DecodeInPlace(base64);
  return base64;
}

std::string Directive(std::string_view text, std::string_view name) {
  std::string value;
  DigestMd5Session::ReadDirective(text, name, value);
  return value;
}

class DigestMd5Test : public ::testing::Test {
 protected:
  // The IMAP exchange of RFC 2831 section 4.
  void SetUp() override {
    // Failure messages go to this string, which is how the tests read them.
    session.SetErrorTarget(&error);
    session.SetDigestUri("imap/elwood.innosoft.com");
    session.SetCnonceSource([] { return std::string("OA6MHXh6VqTrRk"); });
  }
  std::string Respond(std::string_view challenge, std::string_view user = "chris",
                      std::string_view authz = "") {
    EXPECT_EQ(session.ParseChallenge(B64(challenge)), 0);
    std::string out;
    EXPECT_EQ(session.BuildResponse(user, "secret", authz, out), 0);
    // The answer has to be a single line: a break in the base64 would split it in a line-based
    // protocol.
    EXPECT_EQ(out.find_first_of("\r\n"), std::string::npos);
    return Decoded(out);
  }
  static constexpr std::string_view kChallenge =
      "realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\",algorithm=md5-sess,"
      "charset=utf-8";
  DigestMd5Session session;
  std::string error;
};

TEST_F(DigestMd5Test, Rfc2831ExchangeAndServerProof) {
  const std::string response = Respond(kChallenge);
  EXPECT_EQ(response,
            "username=\"chris\",realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\","
            "cnonce=\"OA6MHXh6VqTrRk\",nc=00000001,qop=auth,"
            "digest-uri=\"imap/elwood.innosoft.com\","
            "response=d388dad90d4bbd760a152321f2143af7,charset=utf-8");
  // Once a response is out, ParseChallenge expects the server's rspauth, which is computed from
  // the same password and nonces, and moves to step 3 when it matches.
  EXPECT_EQ(session.ParseChallenge(B64("rspauth=ea40f60335c427b5527b84dbabcdfffd")), 0);
  EXPECT_EQ(session.step(), 3);
  EXPECT_EQ(session.ParseChallenge(""), 0);  // an empty challenge does nothing
  EXPECT_EQ(session.step(), 3);
}

TEST_F(DigestMd5Test, WrongOrMissingServerProofFails) {
  // The first proof differs from the right one only in its last digit, and the second message has
  // none; both must fail with the same text.
  for (const char* second : {"rspauth=ea40f60335c427b5527b84dbabcdfffe", "qop=auth"}) {
    // One session serves both rounds, so Reset has to ready it for a whole new exchange.
    session.Reset();
    session.SetDigestUri("imap/elwood.innosoft.com");
    error.clear();
    Respond(kChallenge);
    EXPECT_EQ(session.ParseChallenge(B64(second)), kErrSaslFailed) << second;
    EXPECT_EQ(error, "SASL DIGEST-MD5 authentication failed.");
  }
}

TEST_F(DigestMd5Test, NonceCountGrows) {
  Respond(kChallenge);
  std::string out;
  // A second response to the same challenge must raise the nonce count from 1 to 2, since the
  // server uses it to detect replays.
  session.BuildResponse("chris", "secret", "", out);
  EXPECT_NE(Decoded(out).find(",nc=00000002,"), std::string::npos);
}

TEST_F(DigestMd5Test, QopChoice) {
  session.SetCnonceSource(nullptr);
  // With auth-conf as the only offer no qop is chosen. The response then leaves out the qop
  // directive and sends an empty cnonce.
  const std::string response = Respond("nonce=\"n\",qop=\"auth-conf\"");
  EXPECT_EQ(session.qop(), "");
  EXPECT_EQ(response.find(",qop="), std::string::npos);
  EXPECT_NE(response.find("cnonce=\"\",nc=00000001,"), std::string::npos);

  DigestMd5Session listed;
  listed.ParseChallenge(B64("nonce=\"n\",qop=\"auth-conf, auth-int ,auth\""));
  // The skipped auth-conf comes first in the list, and the blanks around auth-int must not prevent
  // the match.
  EXPECT_EQ(listed.qop(), "auth-int");
  // An MD5 digest has 16 bytes, which base64 turns into 6 groups of 4 characters, 24 in all.
  EXPECT_EQ(listed.cnonce().size(), 24u);  // base64 of an MD5 digest
}

TEST_F(DigestMd5Test, QuotesAndBackslashesAreEscaped) {
  session.SetDigestUri("imap/h\"x");
  const std::string response = Respond(kChallenge, "a\"b\\c", "ad\"min");
  // Quotes and backslashes each gain a backslash: the user `a"b\c` is sent as `a\"b\\c`.
  EXPECT_EQ(response.rfind("username=\"a\\\"b\\\\c\",", 0), 0u);
  EXPECT_NE(response.find(",digest-uri=\"imap/h\\\"x\","), std::string::npos);
  EXPECT_TRUE(response.ends_with(",charset=utf-8,authzid=\"ad\\\"min\""));
  // An escaped quote doesn't end the value, and ReadDirective returns the text with its escapes
  // still in place.
  EXPECT_EQ(Directive(response, "username"), "a\\\"b\\\\c");
}

TEST(DigestMd5Directives, PlainSubstringSearch) {
  EXPECT_EQ(Directive("cnonce=\"zz\",nonce=\"real\"", "nonce"), "zz");
  // A quoted value may contain commas and, without a closing quote, runs to the end of the text.
  // An unquoted value stops at the comma, and an absent name gives an empty string.
  EXPECT_EQ(Directive("realm=\"a,b\",nonce=\"x\"", "realm"), "a,b");
  EXPECT_EQ(Directive("qop=\"auth\",nonce=\"tail", "nonce"), "tail");
  EXPECT_EQ(Directive("nonce=\"end\"", "nonce"), "end");
  EXPECT_EQ(Directive("algorithm=md5-sess,charset=utf-8", "algorithm"), "md5-sess");
  EXPECT_EQ(Directive("realm=x", "nonce"), "");
}

TEST(Sasl, PlainMessage) {
  std::string out = "old";
  // The message is authorization id, NUL, user, NUL, password. Without an id it starts with the
  // NUL: 1 + 3 + 1 + 8 = 13 bytes. The old content of `out` is replaced.
  EXPECT_EQ(SaslPlainResponse("tim", "tanstaaf", "", out), 0);
  EXPECT_EQ(Decoded(out), std::string("\0tim\0tanstaaf", 13));
  // 5 + 1 + 40 + 1 + 40 = 87 bytes become 116 base64 characters, long enough to expose an encoder
  // that wraps lines at 76.
  SaslPlainResponse(std::string(40, 'u'), std::string(40, 'p'), "admin", out);
  EXPECT_EQ(out.find('\r'), std::string::npos);
  EXPECT_EQ(Decoded(out).substr(0, 6), std::string("admin\0", 6));
}

TEST(Sasl, CramMd5Rfc2195) {
  const std::string challenge = B64("<1896.697170952@postoffice.reston.mci.net>");
  // The answer is the user name, a space and the hex HMAC-MD5 of the challenge keyed with the
  // password. An empty user therefore leaves a leading space.
  EXPECT_EQ(CramMd5Response(challenge, "tim", "tanstaaftanstaaf"),
            "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw");
  EXPECT_EQ(Decoded(CramMd5Response(challenge, "", "x")).front(), ' ');
}

}  // namespace
}  // namespace zentrik::auth
