#pragma once
// Finding a short start tag's end and comparing it with a kept one, 32 bytes at a time
// (most tags end within the first 32 of the 64 kept), and the block tests the fast path
// through a table's rows makes; inline, since they run once per tag.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "simd/features.h"

namespace langexport {

inline constexpr std::size_t kShortTagBytes = 64;  // how far shortTagLength looks for the end

// Bytes from p up to its first '>' included, one byte at a time; 0 when there is none
// within kShortTagBytes. The portable path and the reference for the block one below.
std::size_t shortTagLengthBytewise(const char* p);

#ifdef LANGEXPORT_SIMD_SSE2
// Bit k set where p[k] == c, for k < 32.
inline std::uint32_t maskOf32(const char* p, __m128i c) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, c))) |
         (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, c))) << 16);
}

// Bit k set where a[k] == b[k], for k < 32.
inline std::uint32_t equalMask32(const char* a, const char* b) {
  const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16));
  const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, b0))) |
         (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a1, b1))) << 16);
}

// Bits 0..length-1 of a 32-bit mask, length <= 32.
inline std::uint32_t lowBits32(std::size_t length) {
  return length >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << length) - 1;
}
#endif

// The same answer, 32 bytes at once where SSE2 is there. p[0..kShortTagBytes) must be readable.
inline std::size_t shortTagLength(const char* p) {
#ifdef LANGEXPORT_SIMD_SSE2
  const __m128i gt = _mm_set1_epi8('>');
  const std::uint32_t first = maskOf32(p, gt);
  if (first != 0) return static_cast<std::size_t>(std::countr_zero(first)) + 1;
  const std::uint32_t second = maskOf32(p + 32, gt);
  return second == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(second)) + 33;
#else
  return shortTagLengthBytewise(p);
#endif
}

// Whether a[0..length) equals b[0..length); both must have kShortTagBytes readable bytes,
// length <= kShortTagBytes.
inline bool sameShortTag(const char* a, const char* b, std::size_t length) {
#ifdef LANGEXPORT_SIMD_SSE2
  const std::uint32_t wanted = lowBits32(length);
  if ((equalMask32(a, b) & wanted) != wanted) return false;
  if (length <= 32) return true;
  const std::uint32_t rest = lowBits32(length - 32);
  return (equalMask32(a + 32, b + 32) & rest) == rest;
#else
  return std::memcmp(a, b, length) == 0;
#endif
}

// Bit k set where p[k] == c, for k < 64; p[0..64) must be readable.
inline std::uint64_t byteMask64(const char* p, char c) {
#ifdef LANGEXPORT_SIMD_SSE2
  const __m128i v = _mm_set1_epi8(c);
  return maskOf32(p, v) | (static_cast<std::uint64_t>(maskOf32(p + 32, v)) << 32);
#else
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < 64; ++k) mask |= static_cast<std::uint64_t>(p[k] == c) << k;
  return mask;
#endif
}

// Whether a[0..length) equals b[0..length); both must have 16 readable bytes, length <= 16.
inline bool sameBytes16(const char* a, const char* b, std::size_t length) {
#ifdef LANGEXPORT_SIMD_SSE2
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const unsigned wanted = (1u << length) - 1;
  return (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & wanted) == wanted;
#else
  return std::memcmp(a, b, length) == 0;
#endif
}

inline constexpr std::size_t kNoShortText = 16;

// The offset of the first '<' in p[0..16) when every byte before it is printable ASCII
// other than '&' and ']', else kNoShortText; one byte at a time, the portable path and the
// reference for the block one below.
std::size_t shortTextLengthBytewise(const char* p);

// The same answer, 16 bytes at once where SSE2 is there. p[0..16) must be readable.
inline std::size_t shortTextLength(const char* p) {
#ifdef LANGEXPORT_SIMD_SSE2
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed compare: bytes of 0x80 and above are negative, so they stop it too.
  const __m128i other = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8(']'))),
                                     _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
  const unsigned lt = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('<'))));
  const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(other)) | lt | 0x10000u;
  const std::size_t at = static_cast<std::size_t>(std::countr_zero(stops));
  return ((lt >> at) & 1u) ? at : kNoShortText;
#else
  return shortTextLengthBytewise(p);
#endif
}

// Bit k set where p[k] is XML white space, for k < 16; p[0..16) must be readable.
inline unsigned spaceMask16(const char* p) {
#ifdef LANGEXPORT_SIMD_SSE2
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
  return static_cast<unsigned>(_mm_movemask_epi8(blank));
#else
  unsigned mask = 0;
  for (unsigned k = 0; k < 16; ++k) {
    const char c = p[k];
    mask |= static_cast<unsigned>(c == ' ' || c == '\n' || c == '\t' || c == '\r') << k;
  }
  return mask;
#endif
}

}  // namespace langexport
