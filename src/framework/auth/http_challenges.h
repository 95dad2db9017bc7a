#pragma once

// The challenges of a WWW-Authenticate or Proxy-Authenticate value. One value may list several
// ("Basic realm="a", Digest realm="b", nonce="c""), and a quoted parameter may hold commas,
// so the list is read as a whole: the HTTP engine, its proxy requests and the CONNECT tunnels
// all choose their scheme's challenge from what this reader finds.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrik::auth {

// One challenge: its scheme and either a token (the base64 that NTLM and Negotiate carry) or
// name=value parameters, quoted values given without their quotes and escapes.
struct HttpChallenge {
  std::string scheme;
  std::string token;
  std::vector<std::pair<std::string, std::string>> params;
};

// Every challenge of value, in order. Bytes that fit no challenge are passed over, and
// parameters that come before any scheme are dropped; a NUL ends the value.
std::vector<HttpChallenge> ReadHttpChallenges(std::string_view value);

// True for a byte of an HTTP token (a scheme, a parameter or header name, a method).
bool IsHttpTokenChar(char c);

}  // namespace zentrik::auth
