#include "framework/crypto/hmac.h"

#include <array>
#include <string>

namespace zentrik::crypto {
namespace {

// Digest is a callable from bytes to a std::array of raw digest bytes.
template <typename Digest>
auto Hmac(std::string_view key, std::string_view data, Digest digest) {
  std::string key_block(kDigestBlockSize, '\0');
  if (key.size() > kDigestBlockSize) {
    const auto hashed_key = digest(key);
    std::copy(hashed_key.begin(), hashed_key.end(), key_block.begin());
  } else {
    std::copy(key.begin(), key.end(), key_block.begin());
  }
  std::string inner = key_block;
  std::string outer = key_block;
  for (std::size_t i = 0; i < kDigestBlockSize; ++i) {
    inner[i] = static_cast<char>(inner[i] ^ 0x36);
    outer[i] = static_cast<char>(outer[i] ^ 0x5C);
  }
  inner.append(data);
  outer.append(AsText(digest(inner)));
  return digest(outer);
}

}  // namespace

Md5Bytes HmacMd5(std::string_view key, std::string_view data) { return Hmac(key, data, Md5); }

Sha1Bytes HmacSha1(std::string_view key, std::string_view data) { return Hmac(key, data, Sha1); }

}  // namespace zentrik::crypto
