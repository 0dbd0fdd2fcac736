#pragma once
// Which of a few bytes a text holds at all: the look the check takes at every text of a
// language column (most of them a few words long), 16 bytes at once.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "simd/features.h"

namespace langexport {

// Up to eight bytes asked for; an unused place repeats one of them.
struct HeldBytes {
  char bytes[8];
};

// Bit k set when s[0..n) holds set.bytes[k]. One byte at a time: the portable path and the
// reference for the block one below.
unsigned bytesHeldBytewise(const char* s, std::size_t n, const HeldBytes& set);

#ifdef LANGEXPORT_SIMD_SSE2
// A text of 1 to 15 bytes as one block: pieces of it that overlap and together cover it, so
// that no byte past its end is read and every byte of the block is one of the text's.
inline __m128i shortTextBlock(const char* s, std::size_t n) {
  if (n >= 8) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + n - 8)));
  }
  std::uint32_t head;
  std::uint32_t tail;
  if (n >= 4) {
    std::memcpy(&head, s, 4);
    std::memcpy(&tail, s + n - 4, 4);
  } else {
    const auto first = static_cast<unsigned char>(s[0]);
    const auto middle = static_cast<unsigned char>(s[n / 2]);
    const auto last = static_cast<unsigned char>(s[n - 1]);
    head = first | (middle << 8) | (last << 16) | (last << 24);
    tail = head;
  }
  const __m128i pair = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(head)), _mm_cvtsi32_si128(static_cast<int>(tail)));
  return _mm_unpacklo_epi64(pair, pair);
}
#endif

#ifdef LANGEXPORT_SIMD_SSE2
// Bit k of each byte of the result set where that byte of `block` is set.bytes[k].
inline __m128i bytesHeldInBlock(__m128i block, const HeldBytes& set) {
  const auto hit = [&](int k) {
    return _mm_and_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(set.bytes[k])), _mm_set1_epi8(static_cast<char>(1 << k)));
  };
  return _mm_or_si128(_mm_or_si128(_mm_or_si128(hit(0), hit(1)), _mm_or_si128(hit(2), hit(3))),
                      _mm_or_si128(_mm_or_si128(hit(4), hit(5)), _mm_or_si128(hit(6), hit(7))));
}
#endif

// The same answer, 16 bytes at once where SSE2 is there (inline, so that a set of constants
// stays constants).
inline unsigned bytesHeld(const char* s, std::size_t n, const HeldBytes& set) {
#ifdef LANGEXPORT_SIMD_SSE2
  if (n == 0) return 0;
  __m128i held;
  if (n < 16) {
    held = bytesHeldInBlock(shortTextBlock(s, n), set);
  } else {
    held = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
      held = _mm_or_si128(held, bytesHeldInBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), set));
    }
    // The last piece as the 16 bytes that end the text, some of them looked at already.
    if (i < n) held = _mm_or_si128(held, bytesHeldInBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)), set));
  }
  // Every byte's bits gathered into the lowest.
  held = _mm_or_si128(held, _mm_srli_si128(held, 8));
  held = _mm_or_si128(held, _mm_srli_si128(held, 4));
  held = _mm_or_si128(held, _mm_srli_si128(held, 2));
  held = _mm_or_si128(held, _mm_srli_si128(held, 1));
  return static_cast<unsigned>(_mm_cvtsi128_si32(held)) & 0xFFu;
#else
  return bytesHeldBytewise(s, n, set);
#endif
}

}  // namespace langexport
