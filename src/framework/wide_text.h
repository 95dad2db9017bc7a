#pragma once
// UTF-16 texts at the interface: reading the application's NUL-terminated UTF-16 texts and
// converting between them and the object's code page.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace zentrik {

// The NUL-terminated UTF-16 text at an address passed as a 64-bit value; null reads as empty.
inline std::u16string_view WideArg(int64_t value) {
  const auto* p = reinterpret_cast<const char16_t*>(static_cast<intptr_t>(value));
  if (!p) return {};
  size_t n = 0;
  while (p[n] != 0) ++n;
  return {p, n};
}

// A conversion that fails gives an empty text.
inline std::string NarrowFromWide(std::u16string_view text, unsigned code_page) {
  return platform::FromUtf16(text, code_page);
}
inline std::u16string WideFromNarrow(std::string_view text, unsigned code_page) {
  return platform::ToUtf16(text, code_page);
}

}  // namespace zentrik
