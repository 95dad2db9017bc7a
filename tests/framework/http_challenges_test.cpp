#include "framework/auth/http_challenges.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrik::auth {
namespace {

// The challenges in a short form: "scheme[token](name=value;...)" each, joined by " | ".
std::string Show(std::string_view value) {
  std::string out;
  for (const HttpChallenge& c : ReadHttpChallenges(value)) {
    if (!out.empty()) out += " | ";
    out += c.scheme;
    if (!c.token.empty()) out += "[" + c.token + "]";
    if (c.params.empty()) continue;
    out += "(";
    for (size_t i = 0; i < c.params.size(); ++i)
      out += (i ? ";" : "") + c.params[i].first + "=" + c.params[i].second;
    out += ")";
  }
  return out;
}

TEST(HttpChallenges, ListsAreReadWhole) {
  struct Case {
    std::string value;
    const char* read;
  };
  const Case cases[] = {
      {"Basic realm=\"a\"", "Basic(realm=a)"},
      {"Basic realm=\"a\", Digest realm=\"b\", nonce=\"n\"",
       "Basic(realm=a) | Digest(realm=b;nonce=n)"},
      // Commas and escaped quotes inside a quoted value belong to it.
      {"Digest realm=\"a, b\", nonce=\"x\\\"y\\\\z\", qop=\"auth,auth-int\"",
       "Digest(realm=a, b;nonce=x\"y\\z;qop=auth,auth-int)"},
      // Tokens, with and without padding, and schemes that carry nothing.
      {"Negotiate, NTLM TlRMTVNT==, Basic", "Negotiate | NTLM[TlRMTVNT==] | Basic"},
      {"NTLM abc=", "NTLM[abc=]"},
      // Blanks around "=" and empty elements are allowed; unquoted values run to the comma.
      {" ,Digest  realm = r , ,algorithm=MD5-sess ,", "Digest(realm=r;algorithm=MD5-sess)"},
      // What fits no challenge is passed over: parameters before a scheme, stray bytes.
      {"realm=x, @@, Basic realm=\"y\"junk, Bearer", "Basic(realm=y) | Bearer"},
      // An unterminated quoted value runs to the end; a NUL ends the value.
      {"Basic realm=\"open, Digest nonce=n", "Basic(realm=open, Digest nonce=n)"},
      {std::string("Basic realm=a\0, Digest", 22), "Basic(realm=a)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.value), c.read) << c.value;
}

}  // namespace
}  // namespace zentrik::auth
