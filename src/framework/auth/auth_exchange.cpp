#include "framework/auth/auth_exchange.h"

#include "framework/text/encoders.h"

namespace zentrik::auth {
namespace {

constexpr std::string_view kNotAvailableText = "This functionality is not currently available.";

int Failed(int code, const std::string& session_text, std::string& error_text) {
  error_text = session_text;
  return code;
}

}  // namespace

int AuthExchange::Begin(std::string_view package, std::string_view user, std::string_view password,
                        std::string& error_text) {
  if (!use_system_sspi) return ntlm_.Begin(package, user, password);
  const int code = sspi_.Begin(package, user, password);
  return code == 0 ? 0 : Failed(code, sspi_.ErrorText(), error_text);
}

int AuthExchange::MakeAuthToken(std::string& out, std::string_view package, std::string_view target,
                                std::string_view base64_challenge, std::string& error_text) {
  out.clear();
  return AppendAuthToken(out, package, target, base64_challenge, error_text);
}

int AuthExchange::AppendAuthToken(std::string& out, std::string_view package,
                                  std::string_view target, std::string_view base64_challenge,
                                  std::string& error_text) {
  std::string challenge(base64_challenge);
  if (const int code = Base64DecodeInPlace(challenge); code != 0) return code;
  std::string token;
  int code;
  if (!use_system_sspi) {
    code = ntlm_.Step(token, package, target, challenge);
    if (code != 0) return Failed(code, ntlm_.ErrorText(), error_text);
  } else {
    code = challenge.empty() ? sspi_.FirstToken(token, target)
                             : sspi_.NextToken(token, target, challenge);
    if (code != 0) return Failed(code, sspi_.ErrorText(), error_text);
  }
  return Base64EncodeAppend(out, token);
}

int AuthExchange::GssapiWrap(std::string& out, std::string_view data, uint32_t sequence,
                             bool sign_only, std::string& error_text) {
  if (!use_system_sspi) {
    error_text = kNotAvailableText;
    return kErrNotAvailable;
  }
  std::string wrapped;
  const int code = sspi_.Wrap(sign_only, data, sequence, wrapped);
  if (code != 0) return Failed(code, sspi_.ErrorText(), error_text);
  return Base64EncodeAppend(out, wrapped);
}

int AuthExchange::GssapiUnwrap(std::string& out, std::string_view base64_token, uint32_t sequence,
                               bool* not_encrypted, std::string& error_text) {
  if (!use_system_sspi) {
    error_text = kNotAvailableText;
    return kErrNotAvailable;
  }
  std::string token(base64_token);
  Base64DecodeInPlace(token);
  std::string plain;
  const int code = sspi_.Unwrap(token, sequence, plain, not_encrypted);
  if (code != 0) return Failed(code, sspi_.ErrorText(), error_text);
  return Base64EncodeAppend(out, plain);
}

int AuthExchange::GssapiSecurityLayerReply(std::string& out, std::string_view base64_server_token,
                                           std::string_view authorization_id,
                                           std::string& error_text) {
  std::string offered;  // the layers and size the server offers are not used
  bool not_encrypted = false;
  if (const int code = GssapiUnwrap(offered, base64_server_token, 0, &not_encrypted, error_text);
      code != 0) {
    return code;
  }
  std::string reply("\x01\x00\x00\x00", 4);
  reply.append(authorization_id);
  out.clear();
  return GssapiWrap(out, reply, 0, true, error_text);
}

}  // namespace zentrik::auth
