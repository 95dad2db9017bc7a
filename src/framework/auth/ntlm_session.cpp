#include "framework/auth/ntlm_session.h"

#include <chrono>
#include <random>

#include "framework/auth/credentials.h"
#include "framework/crypto/md5.h"
#include "framework/crypto/ntlm_hashes.h"
#include "framework/text/byte_reader.h"
#include "framework/text/text_ops.h"
#include "platform/codepage.h"

namespace zentrik::auth {
namespace {

constexpr std::string_view kSignature = "NTLMSSP";
constexpr std::string_view kVersion("\0\0\0\0\0\0\0\x0f", 8);
constexpr std::size_t kChallengeFixedPart = 32;
constexpr std::size_t kAuthenticateFixedPart = 72;

ClientChallenge TickSeededChallenge() {
  const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  std::minstd_rand generator(static_cast<uint32_t>(ticks.count()));
  ClientChallenge challenge{};
  for (uint8_t& byte : challenge) byte = static_cast<uint8_t>(generator() % 255 + 1);
  return challenge;
}

void Put16(std::string& message, std::size_t at, uint32_t value) {
  message[at] = static_cast<char>(value & 0xFF);
  message[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& message, std::size_t at, uint32_t value) {
  Put16(message, at, value & 0xFFFF);
  Put16(message, at + 2, value >> 16);
}

// Appends a field's data and fills its 8-byte security buffer; an empty field stays all zero.
void AppendField(std::string& message, std::size_t buffer_at, std::string_view data) {
  if (data.empty()) return;
  const auto length = static_cast<uint32_t>(data.size());
  Put16(message, buffer_at, length);
  Put16(message, buffer_at + 2, length);
  Put32(message, buffer_at + 4, static_cast<uint32_t>(message.size()));
  message.append(data);
}

std::string MessageHeader(uint32_t type, std::size_t fixed_size) {
  std::string message;
  AppendWithNul(message, kSignature);
  AppendIntLE(message, type, 4);
  message.resize(fixed_size, '\0');
  return message;
}

}  // namespace

NtlmSession::NtlmSession() : client_challenge_(TickSeededChallenge) {}

int NtlmSession::Begin(std::string_view, std::string_view user, std::string_view password) {
  password_.assign(password);
  DomainUser split = SplitDomainUser(user);
  domain_ = std::move(split.domain);
  user_ = std::move(split.user);
  return 0;
}

int NtlmSession::Step(std::string& out, std::string_view, std::string_view,
                      std::string_view challenge) {
  return challenge.empty() ? BuildNegotiate(out) : BuildAuthenticate(out, challenge);
}

int NtlmSession::BuildNegotiate(std::string& out) {
  std::string message = MessageHeader(1, 40);
  const uint32_t flags =
      domain_.empty() ? ntlm::kClientFlags : ntlm::kClientFlags | ntlm::kOemDomainSupplied;
  Put32(message, 12, flags);
  message.replace(32, 8, kVersion);
  AppendField(message, 16, domain_);
  flags_ = ntlm::kClientFlags;
  out = std::move(message);
  return 0;
}

int NtlmSession::Fail(std::string_view reason) {
  error_text_ = "Could not process server's NTLM authentication token: ";
  error_text_.append(reason);
  return kErrNtlmChallenge;
}

int NtlmSession::ReadChallenge(std::string_view message, Challenge* challenge) {
  ByteReader reader;
  reader.Assign(message);
  std::string signature;
  reader.ReadCString(signature);
  if (signature != kSignature) return Fail("invalid signature.");
  // A message too short for its fixed fields cannot carry a usable type or challenge.
  if (message.size() < kChallengeFixedPart || reader.ReadIntLE(4) != 2) {
    return Fail("invalid message type.");
  }
  reader.ReadBytes(8);  // target name: only its presence would matter, and it is not used
  challenge->flags = reader.ReadIntLE(4);
  challenge->server_challenge.assign(reader.ReadBytes(8));
  if (challenge->flags & ntlm::kNegotiateUnicode) {
    flags_ &= ~ntlm::kNegotiateOem;
  } else if (!(challenge->flags & ntlm::kNegotiateOem)) {
    return Fail("no charset negotiated.");
  }
  if (!(challenge->flags & (ntlm::kExtendedSessionSecurity | ntlm::kNegotiateNtlm))) {
    return Fail("no NTLM version negotiated.");
  }
  if (challenge->flags & ntlm::kRequestTarget) flags_ |= ntlm::kNegotiateTargetInfo;
  return 0;
}

int NtlmSession::BuildAuthenticate(std::string& out, std::string_view challenge_message) {
  Challenge challenge;
  if (const int code = ReadChallenge(challenge_message, &challenge); code != 0) return code;

  std::string nt_hash;
  PasswordNtHash(nt_hash);
  std::string lm_response;
  std::string nt_response;
  if (flags_ & ntlm::kExtendedSessionSecurity) {
    const ClientChallenge client = client_challenge_();
    lm_response.assign(reinterpret_cast<const char*>(client.data()), client.size());
    const crypto::Md5Bytes digest = crypto::Md5(challenge.server_challenge + lm_response);
    lm_response.append(16, '\0');
    crypto::NtlmDesResponse(nt_response, nt_hash, crypto::AsText(digest));
  } else {
    const crypto::PasswordHash lm_hash = crypto::LmPasswordHash(password_);
    crypto::NtlmDesResponse(lm_response, crypto::AsText(lm_hash), challenge.server_challenge);
    crypto::NtlmDesResponse(nt_response, nt_hash, challenge.server_challenge);
  }

  const unsigned ansi = platform::AnsiCodePage();
  std::string message = MessageHeader(3, kAuthenticateFixedPart);
  Put32(message, 60, flags_);
  message.replace(64, 8, kVersion);
  AppendField(message, 28, crypto::ToUtf16LeBytes(domain_, ansi));
  AppendField(message, 36, crypto::ToUtf16LeBytes(user_, ansi));
  AppendField(message, 12, lm_response);
  AppendField(message, 20, nt_response);
  out = std::move(message);
  return 0;
}

int NtlmSession::PasswordNtHash(std::string& out) const {
  return crypto::NtPasswordHash(out, password_);
}

}  // namespace zentrik::auth
