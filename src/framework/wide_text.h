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

inline constexpr unsigned kUtf8CodePage = 65001;

// Received UTF-8 text as the application reads it. Bytes that are not UTF-8 stay as they came,
// so they read as the code page's own text in both forms.
inline std::string NarrowFromUtf8(std::string_view utf8, unsigned code_page) {
  if (code_page == kUtf8CodePage) return std::string(utf8);
  bool ok = true;
  const std::u16string wide = platform::ToUtf16(utf8, kUtf8CodePage, &ok);
  if (!ok) return std::string(utf8);
  return platform::FromUtf16(wide, code_page);
}
inline std::u16string WideFromUtf8(std::string_view utf8, unsigned code_page) {
  bool ok = true;
  std::u16string wide = platform::ToUtf16(utf8, kUtf8CodePage, &ok);
  return ok ? wide : platform::ToUtf16(utf8, code_page);
}

}  // namespace zentrik
