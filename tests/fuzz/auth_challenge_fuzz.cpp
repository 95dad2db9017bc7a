// Authentication challenges come from the peer: the NTLM challenge reader, the DIGEST-MD5
// directive parser, the HTTP challenge list reader and the base64 decoder must hold for any
// bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/auth/digest_md5_session.h"
#include "framework/auth/http_challenges.h"
#include "framework/auth/ntlm_session.h"
#include "framework/text/encoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  zentrik::auth::NtlmSession ntlm;
  ntlm.Begin("NTLM", "DOMAIN\\user", "password");
  std::string token;
  ntlm.BuildNegotiate(token);
  ntlm.BuildAuthenticate(token, bytes);

  std::string base64;
  zentrik::Base64EncodeAppend(base64, bytes);
  zentrik::auth::DigestMd5Session digest;
  digest.SetDigestUri("imap/host");
  digest.ParseChallenge(base64);
  std::string response;
  digest.BuildResponse("user", "password", "authz", response);
  digest.ParseChallenge(base64);

  zentrik::auth::ReadHttpChallenges(bytes);

  std::string decoded = bytes;
  zentrik::Base64DecodeInPlace(decoded);
  return 0;
}
