#include "workbook/xml_scan.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define LANGEXPORT_SSE2 1
#include <emmintrin.h>
#endif

namespace langexport {
namespace {

// 1 for bytes that stand for themselves in every context: printable ASCII, tab, line feed.
struct PlainTable {
  unsigned char plain[256] = {};
  constexpr PlainTable() {
    for (int b = 0x20; b < 0x80; ++b) plain[b] = 1;
    plain[0x09] = 1;  // tab
    plain[0x0A] = 1;  // line feed
  }
};
constexpr PlainTable kPlain;

#ifdef LANGEXPORT_SSE2
// The bytes of a 16-byte block that end a plain run: a control byte other than tab and
// line feed, a byte of 0x80 and above, or one of the three given stop bytes.
struct PlainStops {
  __m128i a, b, c, space, tab, lf;

  PlainStops(char stopA, char stopB, char stopC)
      : a(_mm_set1_epi8(stopA)), b(_mm_set1_epi8(stopB)), c(_mm_set1_epi8(stopC)),
        space(_mm_set1_epi8(0x20)), tab(_mm_set1_epi8('\t')), lf(_mm_set1_epi8('\n')) {}

  __m128i of(__m128i v) const {
    // Signed compare: bytes of 0x80 and above are negative, so they count as "below space".
    const __m128i low = _mm_cmplt_epi8(v, space);
    const __m128i allowed = _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf));
    __m128i stop = _mm_andnot_si128(allowed, low);
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, a));
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, b));
    return _mm_or_si128(stop, _mm_cmpeq_epi8(v, c));
  }
};
#endif

}  // namespace

std::size_t skipPlainBytewise(const char* s, std::size_t i, std::size_t n, char a, char b, char c) {
  while (i < n) {
    const char x = s[i];
    if (!kPlain.plain[static_cast<unsigned char>(x)] || x == a || x == b || x == c) break;
    ++i;
  }
  return i;
}

std::size_t skipPlain(const char* s, std::size_t i, std::size_t n, char a, char b, char c) {
#ifdef LANGEXPORT_SSE2
  const PlainStops stops(a, b, c);
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops.of(v)));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
    i += 16;
  }
#endif
  return skipPlainBytewise(s, i, n, a, b, c);
}

namespace {

// A three-byte sequence at s[i] of the kind skipText passes over.
bool isCommonTriple(const char* text, std::size_t i, std::size_t n) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned b0 = s[i];
  if (b0 < 0xE1 || b0 > 0xEF || b0 == 0xED || n - i < 3) return false;
  if ((s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80) return false;
  return !(b0 == 0xEF && s[i + 1] == 0xBF);
}

}  // namespace

std::size_t skipTextBytewise(const char* s, std::size_t i, std::size_t n, char a, char b, char c) {
  while (i < n) {
    const char x = s[i];
    if (kPlain.plain[static_cast<unsigned char>(x)] && x != a && x != b && x != c) {
      ++i;
    } else if (isCommonTriple(s, i, n)) {
      i += 3;
    } else {
      break;
    }
  }
  return i;
}

std::size_t skipText(const char* s, std::size_t i, std::size_t n, char a, char b, char c) {
#ifdef LANGEXPORT_SSE2
  const PlainStops plainStops(a, b, c);
  // Signed compares: 0x80..0xBF are -128..-65, 0xE1..0xEF are -31..-17.
  const __m128i belowLead = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i aboveLead = _mm_set1_epi8(static_cast<char>(0xF0));
  const __m128i ed = _mm_set1_epi8(static_cast<char>(0xED));
  const __m128i ef = _mm_set1_epi8(static_cast<char>(0xEF));
  const __m128i bf = _mm_set1_epi8(static_cast<char>(0xBF));
  const __m128i aboveCont = _mm_set1_epi8(static_cast<char>(0xC0));
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(plainStops.of(v)));
    if (high == 0) {
      if (stops != 0) return i + static_cast<std::size_t>(std::countr_zero(stops));
      i += 16;
      continue;
    }
    stops &= ~high;
    const __m128i lead0 = _mm_andnot_si128(_mm_cmpeq_epi8(v, ed),
                                           _mm_and_si128(_mm_cmpgt_epi8(v, belowLead), _mm_cmplt_epi8(v, aboveLead)));
    const unsigned efs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, ef)));
    const unsigned bfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, bf)));
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(lead0)) & ~(efs & (bfs >> 1));
    const unsigned conts = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, aboveCont)));
    // A lead without its two continuation bytes (or cut off by the block's end), a
    // continuation byte that follows no lead, any other byte of 0x80 and above.
    const unsigned badLeads = leads & ~((conts >> 1) & (conts >> 2));
    const unsigned strays = conts & ~((leads << 1) | (leads << 2));
    const unsigned others = high & ~(leads | conts);
    const unsigned any = badLeads | strays | others | stops;
    if (any == 0) {
      i += 16;
      continue;
    }
    const unsigned at = static_cast<unsigned>(std::countr_zero(any));
    // A lead near the block's end: judge it again from the start of a block.
    if (at >= 14 && ((leads >> at) & 1u)) {
      i += at;
      continue;
    }
    return i + at;
  }
#endif
  return skipTextBytewise(s, i, n, a, b, c);
}

std::size_t skipSpaceRunBytewise(const char* s, std::size_t i, std::size_t n, bool& sawReturn) {
  for (; i < n; ++i) {
    const char x = s[i];
    if (x == '\r') {
      sawReturn = true;
    } else if (x != ' ' && x != '\n' && x != '\t') {
      break;
    }
  }
  return i;
}

std::size_t skipSpaceRun(const char* s, std::size_t i, std::size_t n, bool& sawReturn) {
#ifdef LANGEXPORT_SSE2
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i isCr = _mm_cmpeq_epi8(v, cr);
    const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, lf), isCr));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFFu;
    const unsigned returns = static_cast<unsigned>(_mm_movemask_epi8(isCr));
    if (other != 0) {
      // Only the carriage returns before the first other byte count.
      if (returns & ((other & (0u - other)) - 1u)) sawReturn = true;
      return i + static_cast<std::size_t>(std::countr_zero(other));
    }
    if (returns != 0) sawReturn = true;
    i += 16;
  }
#endif
  return skipSpaceRunBytewise(s, i, n, sawReturn);
}

std::size_t findEitherBytewise(const char* s, std::size_t i, std::size_t n, char a, char b) {
  while (i < n && s[i] != a && s[i] != b) ++i;
  return i;
}

std::size_t findEither(const char* s, std::size_t i, std::size_t n, char a, char b) {
#ifdef LANGEXPORT_SSE2
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
    i += 16;
  }
#endif
  return findEitherBytewise(s, i, n, a, b);
}

}  // namespace langexport
