#pragma once

// Drives a system security package (NTLM, Kerberos, Negotiate) through the SSPI function table:
// outbound credentials, the client token exchange, and wrapping for the GSSAPI security layer.
// Each failure leaves its text in ErrorText() and returns its code.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sspi.h"

namespace zentrik::auth {

enum SspiError : int {
  kErrSspiNotAvailable = 270,
  kErrSspiCredentials = 880,
  kErrSspiConsumeToken = 881,
  kErrSspiInitContext = 882,
  kErrSspiTokenTooLong = 883,
  kErrSspiEncrypt = 884,
  kErrSspiDecrypt = 885,
};

inline constexpr std::size_t kSspiTokenCapacity = 2048;

class SspiSession {
 public:
  explicit SspiSession(const platform::SspiFunctions& functions = platform::SystemSspi());
  SspiSession(const SspiSession&) = delete;
  SspiSession& operator=(const SspiSession&) = delete;
  virtual ~SspiSession();

  // Stores the credentials, drops any context and credentials held, and acquires new ones.
  int Begin(std::string_view package, std::string_view user, std::string_view password);
  int AcquireCredentials();

  // The first token, and each answer to a server token; out is untouched when the package has
  // no token to send.
  int FirstToken(std::string& out, std::string_view target);
  int NextToken(std::string& out, std::string_view target, std::string_view server_token);

  // out := token, data and padding as the package returned them.
  int Wrap(bool sign_only, std::string_view data, uint32_t sequence, std::string& out);
  // out := the plain data; not_encrypted tells whether the peer only signed it.
  int Unwrap(std::string_view data, uint32_t sequence, std::string& out, bool* not_encrypted);

  const std::string& ErrorText() const { return error_text_; }
  const std::string& Package() const { return package_; }

 private:
  void Release();
  int FailWithStatus(int code, std::string_view prefix, int32_t status);
  int FinishToken(int32_t status, const platform::SspiBuffer& output, std::string& out);

  const platform::SspiFunctions& functions_;
  std::string error_text_;
  std::string package_ = "NTLM";
  std::string user_;
  std::string domain_;
  std::string password_;
  platform::SspiHandle credentials_;
  platform::SspiHandle context_;
};

}  // namespace zentrik::auth
