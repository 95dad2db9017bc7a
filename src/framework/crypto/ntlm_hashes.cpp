#include "framework/crypto/ntlm_hashes.h"

#include <algorithm>

#include "framework/crypto/des.h"
#include "framework/crypto/md4.h"
#include "platform/codepage.h"

namespace zentrik::crypto {
namespace {

constexpr char kLmMagic[] = "KGS!@#$%";

}  // namespace

PasswordHash LmPasswordHash(std::string_view password) {
  uint8_t padded[14] = {};
  const std::size_t used = std::min<std::size_t>(password.size(), sizeof padded);
  for (std::size_t i = 0; i < used; ++i) {
    const char c = password[i];
    padded[i] = static_cast<uint8_t>((c >= 'a' && c <= 'z') ? c - 32 : c);
  }
  DesBlock magic{};
  std::copy_n(kLmMagic, 8, magic.begin());
  const DesBlock first = DesEncryptBlock(magic, DesKeyFromSevenBytes(padded));
  const DesBlock second = DesEncryptBlock(magic, DesKeyFromSevenBytes(padded + 7));
  PasswordHash hash{};
  std::copy(first.begin(), first.end(), hash.begin());
  std::copy(second.begin(), second.end(), hash.begin() + 8);
  return hash;
}

std::string ToUtf16LeBytes(std::string_view text, unsigned code_page) {
  const std::u16string wide = platform::ToUtf16(text, code_page);
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (const char16_t unit : wide) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

int NtPasswordHash(std::string& out, std::string_view password) {
  return Md4Digest(out, ToUtf16LeBytes(password, platform::AnsiCodePage()));
}

int NtlmDesResponse(std::string& out, std::string_view hash, std::string_view challenge) {
  uint8_t key_material[21] = {};
  std::copy_n(hash.begin(), std::min<std::size_t>(16, hash.size()), key_material);
  std::string block(challenge.substr(0, 8));
  block.resize(8, '\0');
  for (int piece = 0; piece < 3; ++piece) {
    DesEncryptAppend(out, block, DesKeyFromSevenBytes(key_material + 7 * piece));
  }
  return 0;
}

}  // namespace zentrik::crypto
