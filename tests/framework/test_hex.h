#pragma once

// Hexadecimal helpers for tests that compare raw bytes with published vectors.

#include <string>
#include <string_view>

#include "framework/text/encoders.h"

namespace zentrik::test {

inline std::string Hex(std::string_view bytes) {
  std::string out;
  HexEncodeLowerAppend(out, bytes);
  return out;
}

template <typename Bytes>
std::string Hex(const Bytes& bytes) {
  return Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::string Unhex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(HexPairToByte(hex.substr(i, 2))));
  }
  return out;
}

}  // namespace zentrik::test
