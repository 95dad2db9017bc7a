#pragma once
// Copies and comparisons of a few bytes without a library call. Parsers and event delivery
// copy and compare millions of names and short runs, and a call costs more than such a copy,
// most of all in the DLL.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zentrik {

namespace small_copy_detail {

// A copy of n bytes, Word's size to twice that, as two words that may overlap.
template <class Word>
inline void CopyByWords(char* to, const char* from, size_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

struct Word16 {
  char bytes[16];
};

}  // namespace small_copy_detail

// Copies n bytes between buffers that do not overlap; up to 32 bytes inline.
[[gnu::always_inline]] inline void CopySmall(char* to, const char* from, size_t n) {
  using small_copy_detail::CopyByWords;
  if (n > 32) {
    std::memcpy(to, from, n);
  } else if (n > 16) {
    CopyByWords<small_copy_detail::Word16>(to, from, n);
  } else if (n >= 8) {
    CopyByWords<uint64_t>(to, from, n);
  } else if (n >= 4) {
    CopyByWords<uint32_t>(to, from, n);
  } else if (n != 0) {
    // One to three bytes as three stores that may overlap: a loop here is turned back into a
    // call of memcpy by the compiler, which is what this function is there to avoid.
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Whether the two texts hold the same bytes; short ones compared inline.
[[gnu::always_inline]] inline bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size()) == 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Offset of the first `byte` in the text, or npos; for names, which are short.
[[gnu::always_inline]] inline size_t FindByte(std::string_view text, char byte) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == byte) return i;
  return std::string_view::npos;
}

}  // namespace zentrik
