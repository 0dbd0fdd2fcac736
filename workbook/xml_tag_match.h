#pragma once
// Finding a short start tag's end and comparing it with a kept one, 32 bytes at a time;
// inline, since it runs once per start tag.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "workbook/xml_tag_memo.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define LANGEXPORT_TAG_MATCH_SSE2 1
#include <emmintrin.h>
#endif

namespace langexport {

// Bytes from p up to its first '>' included, one byte at a time; 0 when there is none
// within 32 bytes. The portable path and the reference for the block one below.
std::size_t shortTagLengthBytewise(const char* p);

// The same answer, 32 bytes at once where SSE2 is there. p[0..32) must be readable.
inline std::size_t shortTagLength(const char* p) {
#ifdef LANGEXPORT_TAG_MATCH_SSE2
  const __m128i gt = _mm_set1_epi8('>');
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, gt))) |
                        (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, gt))) << 16);
  return mask == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(mask)) + 1;
#else
  return shortTagLengthBytewise(p);
#endif
}

// Whether a[0..length) equals b[0..length); both must have 32 readable bytes, length <= 32.
inline bool sameShortTag(const char* a, const char* b, std::size_t length) {
#ifdef LANGEXPORT_TAG_MATCH_SSE2
  const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16));
  const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16));
  const std::uint32_t equal = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, b0))) |
                              (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a1, b1))) << 16);
  const std::uint32_t wanted = length >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << length) - 1;
  return (equal & wanted) == wanted;
#else
  return std::memcmp(a, b, length) == 0;
#endif
}

// The slot for the tag of `length` (3 or more) bytes at p: a mix of its length and the
// bytes where tags of one shape differ most (the name, the middle, the end of the last value).
inline std::size_t memoSlot(const char* p, std::size_t length) {
  const auto at = [p](std::size_t k) { return static_cast<std::size_t>(static_cast<unsigned char>(p[k])); };
  return (length * 7 ^ at(1) ^ at(length / 2) << 2 ^ at(length - 3) << 3 ^ at(length - 2) << 1) % kMemoSlots;
}

}  // namespace langexport
