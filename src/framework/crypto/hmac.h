#pragma once

// HMAC (RFC 2104) over MD5 and SHA-1 with 64-byte blocks.

#include <string_view>

#include "framework/crypto/md5.h"
#include "framework/crypto/sha1.h"

namespace zentrik::crypto {

Md5Bytes HmacMd5(std::string_view key, std::string_view data);
Sha1Bytes HmacSha1(std::string_view key, std::string_view data);

}  // namespace zentrik::crypto
