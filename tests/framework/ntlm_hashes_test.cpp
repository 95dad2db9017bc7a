#include "framework/crypto/ntlm_hashes.h"

#include <gtest/gtest.h>

#include "framework/crypto/des.h"
#include "framework/crypto/md4.h"
#include "test_hex.h"

namespace zentrik::crypto {
namespace {

using test::Hex;
using test::Unhex;

DesBlock Block(std::string_view hex) {
  DesBlock block{};
  const std::string bytes = Unhex(hex);
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

TEST(Des, KnownAnswers) {
  EXPECT_EQ(Hex(DesEncryptBlock(Block("0123456789abcdef"), Block("133457799bbcdff1"))),
            "85e813540f0ab405");
  // Parity bits of the key are ignored.
  EXPECT_EQ(DesEncryptBlock(Block("4e6f772069732074"), Block("0123456789abcdef")),
            DesEncryptBlock(Block("4e6f772069732074"), Block("0022446688aaccee")));
  EXPECT_EQ(Hex(DesEncryptBlock(Block("4e6f772069732074"), Block("0123456789abcdef"))),
            "3fa40e8a984d4815");
}

TEST(Des, KeyFromSevenBytesSpreadsBitsWithOddParity) {
  const std::string seven = Unhex("ffffffffffffff");
  EXPECT_EQ(Hex(DesKeyFromSevenBytes(reinterpret_cast<const uint8_t*>(seven.data()))),
            "fefefefefefefefe");
  const std::string zero(7, '\0');
  EXPECT_EQ(Hex(DesKeyFromSevenBytes(reinterpret_cast<const uint8_t*>(zero.data()))),
            "0101010101010101");
  const std::string mixed = Unhex("80000000000001");
  EXPECT_EQ(Hex(DesKeyFromSevenBytes(reinterpret_cast<const uint8_t*>(mixed.data()))),
            "8001010101010102");
}

// [MS-NLMP] 4.2.2: password "Password", server challenge 0123456789abcdef.
TEST(NtlmHashes, PublishedVectors) {
  EXPECT_EQ(Hex(LmPasswordHash("Password")), "e52cac67419a9a224a3b108f3fa6cb6d");
  std::string nt;
  EXPECT_EQ(NtPasswordHash(nt, "Password"), 0);
  EXPECT_EQ(Hex(nt), "a4f49c406510bdcab6824ee7c30fd852");
  const std::string challenge = Unhex("0123456789abcdef");
  std::string nt_response;
  EXPECT_EQ(NtlmDesResponse(nt_response, nt, challenge), 0);
  EXPECT_EQ(Hex(nt_response), "67c43011f30298a2ad35ece64f16331c44bdbed927841f94");
  std::string lm_response = "x";
  const PasswordHash lm = LmPasswordHash("Password");
  // Challenge bytes after the eighth do not matter; the response is appended.
  NtlmDesResponse(lm_response, std::string(lm.begin(), lm.end()), challenge + "ignored");
  EXPECT_EQ(Hex(lm_response),
            "78"
            "98def7b87f88aa5dafe2df779688a172def11c7d5ccdef13");
}

TEST(NtlmHashes, LmHashFoldsOnlyAsciiAndCutsAt14) {
  EXPECT_EQ(LmPasswordHash("password"), LmPasswordHash("PASSWORD"));
  EXPECT_EQ(LmPasswordHash("abcdefghijklmnopq"), LmPasswordHash("ABCDEFGHIJKLMN"));
  EXPECT_NE(LmPasswordHash("\xe9"), LmPasswordHash("\xc9"));
  // An empty password is the hash of 14 zero bytes: the well-known empty LM hash.
  EXPECT_EQ(Hex(LmPasswordHash("")), "aad3b435b51404eeaad3b435b51404ee");
  std::string nt;
  NtPasswordHash(nt, "");
  EXPECT_EQ(nt, std::string(AsText(Md4(""))));
}

TEST(NtlmHashes, NtHashUsesUtf16CodeUnits) {
  // 0xE9 in the ANSI code page is U+00E9: two UTF-16LE bytes.
  std::string nt;
  NtPasswordHash(nt, "\xe9");
  EXPECT_EQ(nt, std::string(AsText(Md4(std::string_view("\xe9\x00", 2)))));
}

}  // namespace
}  // namespace zentrik::crypto
