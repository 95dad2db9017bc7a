/*
 * Drives an NTLM client session through negotiate, challenge and authenticate, and checks the raw
 * bytes it emits. ChallengeMessage plays the server, while U32 and Field pick numbers and payloads
 * out of the client's messages at fixed offsets. A test calls Begin first, then BuildNegotiate (or
 * Step with an empty server token), then BuildAuthenticate with the challenge. The flags kept in
 * the session by the negotiate step influence the authenticate step, so skipping that step changes
 * which kind of response comes out.
 */
#include "framework/auth/ntlm_session.h"

#include <gtest/gtest.h>

#include "framework/text/byte_reader.h"
#include "test_hex.h"

namespace zentrik::auth {
namespace {

using test::Hex;
using test::Unhex;

// Reads four little-endian bytes. `at` may not exceed the message size, or substr throws; bytes
// missing after it read as 0.
uint32_t U32(std::string_view m, std::size_t at) {
  ByteReader r;
  r.Assign(m.substr(at, 4));
  return r.ReadIntLE(4);
}

// The data that a security buffer at `at` points to, checked to lie inside the message.
std::string Field(std::string_view m, std::size_t at) {
  // The first word packs two 16-bit numbers, length low and maximum length high, with the offset
  // in the next word. For "CORP" at offset 40 the words are 0x00040004 and 40.
  const uint32_t length = U32(m, at) & 0xFFFF;
  EXPECT_EQ(length, U32(m, at) >> 16);  // maximum length equals length
  const uint32_t offset = U32(m, at + 4);
  if (length == 0) {
    EXPECT_EQ(offset, 0u);
    return "";
  }
  EXPECT_LE(offset + length, m.size());
  return std::string(m.substr(offset, length));
}

// Builds a 40-byte type 2 message: signature at 0, type at 8, empty target name at 12, flags at
// 20, server challenge at 24 and eight zero bytes at 32. The default server challenge is the one
// the published responses were computed with, so changing it breaks PublishedResponses.
std::string ChallengeMessage(uint32_t flags,
                             std::string_view server = "\x01\x23\x45\x67\x89\xab\xcd\xef") {
  std::string m("NTLMSSP\0", 8);
  AppendIntLE(m, 2, 4);
  m.append(8, '\0');  // target name
  AppendIntLE(m, flags, 4);
  m.append(server);
  m.append(8, '\0');
  return m;
}

constexpr uint32_t kServerFlags = 0x00088205;  // unicode, request target, NTLM, extended security

TEST(NtlmSession, NegotiateMessage) {
  NtlmSession session;
  session.Begin("NTLM", "user", "pw");
  std::string out;
  // An empty server token makes Step produce the opening message, just as BuildNegotiate does
  // below.
  ASSERT_EQ(session.Step(out, "Kerberos", "host", ""), 0);
  EXPECT_EQ(out.size(), 40u);
  EXPECT_EQ(out.substr(0, 12), std::string("NTLMSSP\0\x01\0\0\0", 12));
  EXPECT_EQ(U32(out, 12), 0xA2088207u);
  EXPECT_EQ(Field(out, 16), "");
  EXPECT_EQ(out.substr(32), std::string("\0\0\0\0\0\0\0\x0f", 8));

  session.Begin("NTLM", "CORP\\alice", "pw");
  session.BuildNegotiate(out);
  // The two flag values differ by 0x1000, set because a domain was given. The domain text begins
  // at offset 40, right behind the fixed part, with one byte per character.
  EXPECT_EQ(U32(out, 12), 0xA2089207u);
  EXPECT_EQ(U32(out, 20), 40u);
  EXPECT_EQ(Field(out, 16), "CORP");
  EXPECT_EQ(session.Flags(), 0xA2088207u);  // the domain bit only travels in the message
}

TEST(NtlmSession, AuthenticateMessageLayout) {
  NtlmSession session;
  // Only the first backslash separates domain from user, so the second stays in the user name
  // `alice\x`. As UTF-16 its 7 characters take 14 bytes.
  session.Begin("Negotiate", "CORP\\alice\\x", "pw");
  std::string out;
  session.BuildNegotiate(out);
  ASSERT_EQ(session.BuildAuthenticate(out, ChallengeMessage(kServerFlags)), 0);
  EXPECT_EQ(out.substr(0, 12), std::string("NTLMSSP\0\x03\0\0\0", 12));
  EXPECT_EQ(Field(out, 28), std::string("C\0O\0R\0P\0", 8));
  EXPECT_EQ(Field(out, 36), std::string("a\0l\0i\0c\0e\0\\\0x\0", 14));
  EXPECT_EQ(Field(out, 44), "");
  EXPECT_EQ(Field(out, 52), "");
  EXPECT_EQ(U32(out, 60), (0xA2088207u & ~2u) | 0x00800000u);  // unicode chosen, target asked
  EXPECT_EQ(out.substr(64, 8), std::string("\0\0\0\0\0\0\0\x0f", 8));
  // Payload order: domain, user, LM response, NT response.
  EXPECT_EQ(U32(out, 32), 72u);
  EXPECT_LT(U32(out, 40), U32(out, 16));
  EXPECT_LT(U32(out, 16), U32(out, 24));
  // With extended security the LM field carries the 8-byte client challenge padded with 16 zero
  // bytes.
  const std::string lm = Field(out, 12);
  ASSERT_EQ(lm.size(), 24u);
  EXPECT_EQ(lm.substr(8), std::string(16, '\0'));
  // The default challenge source must yield no zero byte: uniformly random bytes would fail this
  // loop in about 3 runs of 100.
  for (int i = 0; i < 8; ++i) EXPECT_NE(lm[i], '\0');
  EXPECT_EQ(Field(out, 20).size(), 24u);
}

TEST(NtlmSession, ChallengeFlagsAdjustTheSessionFlags) {
  NtlmSession session;
  session.Begin("NTLM", "alice", "pw");
  std::string out;
  session.BuildNegotiate(out);
  // An OEM-only server doesn't clear the session's unicode bit, and the names still go out as
  // UTF-16.
  ASSERT_EQ(session.BuildAuthenticate(out, ChallengeMessage(0x00000202)), 0);  // OEM and NTLM only
  EXPECT_EQ(U32(out, 60), 0xA2088207u);  // OEM still set, no target info
  EXPECT_EQ(Field(out, 36), std::string("a\0l\0i\0c\0e\0", 10));
  EXPECT_EQ(Field(out, 28), "");
  // The same session answers a second challenge without a new Begin. This one has the unicode bit
  // (1) and the request-target bit (4), so OEM is dropped and 0x00800000 is added.
  ASSERT_EQ(session.BuildAuthenticate(out, ChallengeMessage(0x00000205)), 0);
  EXPECT_EQ(U32(out, 60), (0xA2088207u & ~2u) | 0x00800000u);
}

TEST(NtlmSession, RejectedChallenges) {
  struct Case {
    std::string message;
    const char* reason;
  };
  // Each message breaks one rule. The signature is judged before the type, which is why "garbage",
  // too short for either, reports the signature.
  std::string bad_signature = ChallengeMessage(kServerFlags);
  bad_signature[3] = 'X';
  std::string type3 = ChallengeMessage(kServerFlags);
  type3[8] = 3;
  const Case cases[] = {
      {bad_signature, "invalid signature."},
      {"garbage", "invalid signature."},
      {type3, "invalid message type."},
      {std::string("NTLMSSP\0\x02\0\0\0", 12), "invalid message type."},  // under 32 bytes
      {ChallengeMessage(0x00080200), "no charset negotiated."},
      {ChallengeMessage(0x00000001), "no NTLM version negotiated."},
  };
  for (const Case& c : cases) {
    NtlmSession session;
    session.Begin("NTLM", "u", "p");
    std::string out = "unchanged";
    EXPECT_EQ(session.BuildAuthenticate(out, c.message), kErrNtlmChallenge) << c.reason;
    // A refused challenge must leave the caller's output alone.
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(session.ErrorText(),
              std::string("Could not process server's NTLM authentication token: ") + c.reason);
  }
}

// [MS-NLMP] 4.2.2 (no extended security: a session that never negotiated) and 4.2.3 (NTLM2
// session response with client challenge aa..aa).
TEST(NtlmSession, PublishedResponses) {
  NtlmSession plain;
  plain.Begin("NTLM", "Domain\\User", "Password");
  std::string out;
  // Without BuildNegotiate the session has no extended security flag, so both 24-byte responses
  // come from the password hashes and the server challenge alone.
  ASSERT_EQ(plain.BuildAuthenticate(out, ChallengeMessage(0x00000201)), 0);
  EXPECT_EQ(Hex(Field(out, 12)), "98def7b87f88aa5dafe2df779688a172def11c7d5ccdef13");
  EXPECT_EQ(Hex(Field(out, 20)), "67c43011f30298a2ad35ece64f16331c44bdbed927841f94");

  NtlmSession session;
  // A fixed client challenge makes the otherwise random response comparable with the published
  // bytes.
  session.SetClientChallengeSource(
      [] { return ClientChallenge{0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa}; });
  session.Begin("NTLM", "Domain\\User", "Password");
  session.BuildNegotiate(out);
  ASSERT_EQ(session.BuildAuthenticate(out, ChallengeMessage(kServerFlags)), 0);
  EXPECT_EQ(Hex(Field(out, 12)), "aaaaaaaaaaaaaaaa00000000000000000000000000000000");
  EXPECT_EQ(Hex(Field(out, 20)), "7537f803ae367128ca458204bde7caf81e97ed2683267232");
}

}  // namespace
}  // namespace zentrik::auth
