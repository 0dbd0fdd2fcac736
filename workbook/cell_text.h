#pragma once
// A cell's text as nearly all cells hold it: character data up to the next '<', with
// perhaps some references and characters beyond ASCII, read in one pass.
#include <bit>
#include <cstddef>
#include <string>

#include "simd/features.h"

namespace langexport {

// Reads character data from s[i] up to the next '<' (s[0..n) is the document). Where a
// reference comes, the text with every reference resolved is written to `resolved`
// (cleared first) and `rewritten` is set; else `resolved` is left alone. Returns the
// position of the '<', or 0 where the text needs the reader's closer look: a fault, a
// carriage return, "]]>", or the document's end.
std::size_t readCellText(const char* s, std::size_t i, std::size_t n, std::string& resolved, bool& rewritten);

inline constexpr std::size_t kNotShort = 16;

// Most cells hold a number or a short ASCII word: when p[0..16) is plain ASCII up to a '<',
// returns that '<''s offset, the same end readCellText gives without a rewrite; else
// kNotShort, for readCellText to judge. p[0..16) must be readable.
inline std::size_t shortCellText(const char* p) {
#ifdef LANGEXPORT_SIMD_SSE2
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed compare: bytes of 0x80 and above are negative, so they stop it too.
  const __m128i other = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8(']'))),
                                     _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
  const unsigned lt = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('<'))));
  const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(other)) | lt | 0x10000u;
  const std::size_t at = static_cast<std::size_t>(std::countr_zero(stops));
  return ((lt >> at) & 1u) ? at : kNotShort;
#else
  (void)p;
  return kNotShort;
#endif
}

}  // namespace langexport
