#pragma once
// Finding the first of a few stop bytes in a run of text, sixteen bytes at a time where the
// processor has the vector instructions for it. Parsers use it to take plain text in one step.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zentrik {

// Offset of the first byte in [p, p + n) that equals one of the three stops, or that is 0x80 or
// above when `stop_high` is set; n when there is none.
inline size_t FindStopByte(const char* p, size_t n, char a, char b, char c, bool stop_high) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, va), _mm_cmpeq_epi8(bytes, vb)),
                                _mm_cmpeq_epi8(bytes, vc));
    auto mask = static_cast<uint32_t>(_mm_movemask_epi8(hits));
    if (stop_high) mask |= static_cast<uint32_t>(_mm_movemask_epi8(bytes));
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    const char byte = p[i];
    if (byte == a || byte == b || byte == c) return i;
    if (stop_high && static_cast<unsigned char>(byte) >= 0x80) return i;
  }
  return n;
}

}  // namespace zentrik
