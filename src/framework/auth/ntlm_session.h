#pragma once

// The library's own NTLM client: negotiate (type 1), challenge (type 2) and authenticate (type 3)
// messages. It answers with the NTLM2 session response once it has negotiated, whatever package
// name it is started for.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zentrik::auth {

inline constexpr int kErrNtlmChallenge = -1;

namespace ntlm {
inline constexpr uint32_t kNegotiateUnicode = 0x00000001;
inline constexpr uint32_t kNegotiateOem = 0x00000002;
inline constexpr uint32_t kRequestTarget = 0x00000004;
inline constexpr uint32_t kNegotiateNtlm = 0x00000200;
inline constexpr uint32_t kOemDomainSupplied = 0x00001000;
inline constexpr uint32_t kExtendedSessionSecurity = 0x00080000;
inline constexpr uint32_t kNegotiateTargetInfo = 0x00800000;
inline constexpr uint32_t kClientFlags = 0xA2088207;
}  // namespace ntlm

using ClientChallenge = std::array<uint8_t, 8>;

class NtlmSession {
 public:
  NtlmSession();
  virtual ~NtlmSession() = default;

  // Stores the credentials; the package name does not change the messages. Returns 0.
  int Begin(std::string_view package, std::string_view user, std::string_view password);

  // An empty challenge gives the negotiate message, a challenge (already base64-decoded) the
  // authenticate message.
  int Step(std::string& out, std::string_view package, std::string_view target,
           std::string_view challenge);
  int BuildNegotiate(std::string& out);
  // 0, or -1 with ErrorText() set for a challenge that fails the checks; out is then unchanged.
  int BuildAuthenticate(std::string& out, std::string_view challenge);

  int PasswordNtHash(std::string& out) const;

  uint32_t Flags() const { return flags_; }
  const std::string& ErrorText() const { return error_text_; }

  // Replaces the tick-seeded client challenge, for published test vectors.
  void SetClientChallengeSource(std::function<ClientChallenge()> source) {
    client_challenge_ = std::move(source);
  }

 private:
  struct Challenge {
    uint32_t flags = 0;
    std::string server_challenge;
  };
  int ReadChallenge(std::string_view message, Challenge* challenge);
  int Fail(std::string_view reason);

  uint32_t flags_ = 0;
  std::string user_;
  std::string domain_;
  std::string password_;
  std::string error_text_;
  std::function<ClientChallenge()> client_challenge_;
};

}  // namespace zentrik::auth
