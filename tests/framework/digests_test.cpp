#include <gtest/gtest.h>

#include <string>

#include "framework/crypto/hmac.h"
#include "framework/crypto/md4.h"
#include "framework/crypto/md5.h"
#include "framework/crypto/sha1.h"
#include "test_hex.h"

namespace zentrik::crypto {
namespace {

using test::Hex;

const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out.append(s);
  return out;
}

struct Vector {
  std::string message;
  const char* md4;
  const char* md5;
};

TEST(Digests, Md4AndMd5PublishedVectors) {
  const Vector vectors[] = {
      {"", "31d6cfe0d16ae931b73c59d7e0c089c0", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "bde52cb31de33e46245e05fbdbd6fb24", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "a448017aaf21d8525fc10ae87aa6729d", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "d9130a8164549fe818874806e1c7014b", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9",
       "c3fcd3d76192e4007dfb496cca67e13b"},
      {kAlnum, "043f8582f241db351ce627e153e7f0e4", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {Repeat("1234567890", 8), "e33b4ddc9c38f2199c3e7b164fcc0536",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.message);
    EXPECT_EQ(Hex(Md4(v.message)), v.md4);
    EXPECT_EQ(Hex(Md5(v.message)), v.md5);
    std::string out = "old";
    EXPECT_EQ(Md5Digest(out, v.message), 0);
    EXPECT_EQ(Hex(out), v.md5);
  }
}

TEST(Digests, Sha1PublishedVectors) {
  const std::pair<std::string, const char*> vectors[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {Repeat("01234567", 80), "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
  };
  for (const auto& [message, digest] : vectors) EXPECT_EQ(Hex(Sha1(message)), digest);
}

// Pieces that straddle block boundaries give the one-call digest, at the padding edge lengths.
TEST(Digests, PiecewiseFeedingMatchesOneCall) {
  for (std::size_t length : {0, 1, 55, 56, 63, 64, 65, 127, 128, 200}) {
    std::string message;
    for (std::size_t i = 0; i < length; ++i) message.push_back(static_cast<char>(i * 7));
    for (std::size_t piece : {1, 3, 17, 64}) {
      Md5Context md5;
      Md4Context md4;
      Sha1Context sha1;
      Md5Init(md5);
      Md4Init(md4);
      Sha1Init(sha1);
      for (std::size_t at = 0; at < length; at += piece) {
        const std::string_view part = std::string_view(message).substr(at, piece);
        Md5Update(md5, part);
        Md4Update(md4, part);
        EXPECT_EQ(Sha1Update(sha1, part), 0);
      }
      EXPECT_EQ(Md5Final(md5), Md5(message)) << length << "/" << piece;
      EXPECT_EQ(Md4Final(md4), Md4(message));
      EXPECT_EQ(*Sha1Final(sha1), Sha1(message));
    }
  }
}

TEST(Digests, FinalStates) {
  Sha1Context sha1;
  Sha1Init(sha1);
  EXPECT_EQ(Sha1Update(sha1, ""), 0);
  Sha1Update(sha1, "abc");
  const Sha1Bytes first = *Sha1Final(sha1);
  EXPECT_EQ(*Sha1Final(sha1), first);  // a second call gives the same digest
  Md4Context md4;
  Md4Init(md4);
  Md4Update(md4, "abc");
  EXPECT_EQ(Hex(Md4Final(md4)), "a448017aaf21d8525fc10ae87aa6729d");
  EXPECT_EQ(md4.state, (std::array<uint32_t, 4>{}));
}

TEST(Hmac, Rfc2202Vectors) {
  const std::string long_key(80, '\xaa');
  const std::string long_text = "Test Using Larger Than Block-Size Key - Hash Key First";
  EXPECT_EQ(Hex(HmacMd5(std::string(16, '\x0b'), "Hi There")), "9294727a3638bb1c13f48ef8158bfc9d");
  EXPECT_EQ(Hex(HmacMd5("Jefe", "what do ya want for nothing?")),
            "750c783e6ab0b503eaa86e310a5db738");
  EXPECT_EQ(Hex(HmacMd5(std::string(16, '\xaa'), std::string(50, '\xdd'))),
            "56be34521d144c88dbb8c733f0e8b3f6");
  EXPECT_EQ(Hex(HmacMd5(long_key, long_text)), "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
  EXPECT_EQ(Hex(HmacSha1(std::string(20, '\x0b'), "Hi There")),
            "b617318655057264e28bc0b6fb378c8ef146be00");
  EXPECT_EQ(Hex(HmacSha1("Jefe", "what do ya want for nothing?")),
            "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
  EXPECT_EQ(Hex(HmacSha1(long_key, long_text)), "aa4ae5e15272d00e95705637ce8a3b55ed402112");
}

TEST(Hmac, KeyLengthEdges) {
  // 64 bytes are used as they are, 65 are hashed first, and an empty key is all zeros.
  const std::string key64(64, 'k');
  EXPECT_NE(HmacMd5(key64, "x"), HmacMd5(AsText(Md5(key64)), "x"));
  const std::string key65(65, 'k');
  EXPECT_EQ(HmacMd5(key65, "x"), HmacMd5(AsText(Md5(key65)), "x"));
  EXPECT_EQ(HmacSha1(key65, "x"), HmacSha1(AsText(Sha1(key65)), "x"));
  EXPECT_EQ(HmacMd5("", "x"), HmacMd5(std::string(64, '\0'), "x"));
}

}  // namespace
}  // namespace zentrik::crypto
