#include "workbook/cell_text.h"

#include <bit>
#include <string_view>

#include "workbook/xml_chars.h"
#include "workbook/xml_scan.h"
#include "workbook/xml_text.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define LANGEXPORT_CELL_TEXT_SSE2 1
#include <emmintrin.h>
#endif

namespace langexport {
namespace {

// The first position from i that the loop below must look at: '<', '&', ']', a byte below
// 0x20 (tab and line feed included, which it passes over), or a byte of 0x80 and above
// that does not start one of the three-byte sequences skipText passes over. The same
// answer as skipText's up to tabs and line feeds, with the stop bytes fixed so that the
// block loop runs without setup; most cells' texts end within their first block.
inline std::size_t nextStop(const char* s, std::size_t i, std::size_t n) {
#ifdef LANGEXPORT_CELL_TEXT_SSE2
  while (n - i >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    // Signed compare: bytes of 0x80 and above are negative, so "below space" too.
    const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(']')), _mm_cmplt_epi8(v, _mm_set1_epi8(0x20))));
    const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(marks)) & ~high;
    if (high == 0) {
      if (stops != 0) return i + static_cast<std::size_t>(std::countr_zero(stops));
      i += 16;
      continue;
    }
    // Leads E1..EF other than ED (and EF not before BF), each with its two continuation
    // bytes: always a character XML allows. Signed compares: 0x80..0xBF are -128..-65,
    // 0xE1..0xEF are -31..-17.
    const __m128i lead0 = _mm_andnot_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED))),
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0))), _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xF0)))));
    const unsigned efs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xEF)))));
    const unsigned bfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xBF)))));
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(lead0)) & ~(efs & (bfs >> 1));
    const unsigned conts = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xC0)))));
    const unsigned badLeads = leads & ~((conts >> 1) & (conts >> 2));
    const unsigned strays = conts & ~((leads << 1) | (leads << 2));
    const unsigned others = high & ~(leads | conts);
    const unsigned any = badLeads | strays | others | stops;
    if (any == 0) {
      i += 16;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(std::countr_zero(any));
    // A lead cut off by the block's end: judge it again from the start of a block.
    if (at >= 14 && ((leads >> at) & 1u)) {
      i += at;
      continue;
    }
    return i + at;
  }
#endif
  return skipTextBytewise(s, i, n, '<', '&', ']');
}

}  // namespace

std::size_t readCellText(const char* s, std::size_t i, std::size_t n, std::string& resolved, bool& rewritten) {
  const std::string_view document(s, n);
  const auto* bytes = reinterpret_cast<const unsigned char*>(s);
  rewritten = false;
  std::size_t run = i;  // start of the bytes not yet copied to `resolved`
  for (;;) {
    i = nextStop(s, i, n);
    if (i >= n) return 0;
    const char c = s[i];
    if (c == '<') break;
    if (c == '\n' || c == '\t') {
      ++i;
    } else if (c == '&') {
      if (!rewritten) {
        resolved.clear();
        rewritten = true;
      }
      resolved.append(s + run, i - run);
      if (isLineFeedReference(document, i)) {
        resolved.push_back('\n');
        i += kLineFeedReference.size();
      } else {
        const XmlReference ref = readReference(document, i);
        if (ref.status != XmlRefStatus::Ok) return 0;
        char utf8[4];
        resolved.append(utf8, writeUtf8(ref.value, utf8));
        i += ref.length;
      }
      run = i;
    } else if (c == ']') {
      if (n - i > 2 && s[i + 1] == ']' && s[i + 2] == '>') return 0;
      ++i;
    } else if (bytes[i] >= 0x80) {
      // What the block scan leaves to a closer look: two- and four-byte sequences, the
      // three-byte ones near U+FFFF, and faults.
      char32_t cp = 0;
      const std::size_t length = readUtf8(bytes + i, bytes + n, cp);
      if (length == 0 || !isXmlChar(cp)) return 0;
      i += length;
    } else {
      return 0;  // any other control byte, the carriage return included
    }
  }
  if (rewritten) resolved.append(s + run, i - run);
  return i;
}

}  // namespace langexport
