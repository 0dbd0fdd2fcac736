#include "simd/scan.h"

#include <bit>
#include <cstdint>

// AVX2 is compiled per function and chosen at run time, so the tool still runs on any x86-64.
#include "simd/features.h"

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

#ifdef LANGEXPORT_SIMD_SSE2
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
#ifdef LANGEXPORT_SIMD_SSE2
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

// The block test both vector widths make, on masks with bit k for byte k of the block:
// the first byte to stop at, or `width` when the block passes; `cut` is set when that
// byte is a lead whose sequence the block's end cuts off, to be judged again from there.
inline unsigned firstStop(std::uint32_t high, std::uint32_t stops, std::uint32_t leads, std::uint32_t conts,
                          unsigned width, bool& cut) {
  // A lead without its two continuation bytes, a continuation byte that follows no lead,
  // any other byte of 0x80 and above, or a stop byte.
  const std::uint32_t badLeads = leads & ~((conts >> 1) & (conts >> 2));
  const std::uint32_t strays = conts & ~((leads << 1) | (leads << 2));
  const std::uint32_t others = high & ~(leads | conts);
  const std::uint32_t any = badLeads | strays | others | (stops & ~high);
  if (any == 0) return width;
  const auto at = static_cast<unsigned>(std::countr_zero(any));
  cut = at >= width - 2 && ((leads >> at) & 1u);
  return at;
}

}  // namespace

std::size_t textStopBytewise(const char* text, std::size_t i, std::size_t n) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (i < n) {
    const unsigned b = s[i];
    if (b >= 0x20 && b < 0x80 && b != '<' && b != '&' && b != ']') {
      ++i;
      continue;
    }
    const bool triple = b >= 0xE1 && b <= 0xEF && b != 0xED && n - i >= 3 && (s[i + 1] & 0xC0) == 0x80 &&
                        (s[i + 2] & 0xC0) == 0x80 && !(b == 0xEF && s[i + 1] == 0xBF);
    if (!triple) break;
    i += 3;
  }
  return i;
}

std::size_t textStop(const char* s, std::size_t i, std::size_t n) {
#ifdef LANGEXPORT_SIMD_SSE2
  while (n - i >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(v));
    // Signed compare: bytes of 0x80 and above are negative, so "below space" too.
    const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(']')), _mm_cmplt_epi8(v, _mm_set1_epi8(0x20))));
    const auto stops = static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
    if (high == 0) {
      if (stops != 0) return i + static_cast<std::size_t>(std::countr_zero(stops));
      i += 16;
      continue;
    }
    // Leads E1..EF other than ED; continuation bytes 80..BF. Signed compares: 0x80..0xBF
    // are -128..-65, 0xE1..0xEF are -31..-17.
    const __m128i lead0 = _mm_andnot_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED))),
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0))), _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xF0)))));
    const auto efs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xEF)))));
    const auto bfs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xBF)))));
    const std::uint32_t leads = static_cast<std::uint32_t>(_mm_movemask_epi8(lead0)) & ~(efs & (bfs >> 1));
    const auto conts = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xC0)))));
    bool cut = false;
    const unsigned at = firstStop(high, stops, leads, conts, 16, cut);
    if (at == 16 || cut) {
      i += at;
      continue;
    }
    return i + at;
  }
#endif
  return textStopBytewise(s, i, n);
}

#ifdef LANGEXPORT_SIMD_AVX2
namespace {

// The bytes the block test compares with, each in all 32 lanes.
struct alignas(32) TextStopBytes {
  unsigned char lt[32], amp[32], bracket[32], space[32], belowLead[32], aboveLead[32], ed[32], ef[32], bf[32],
      aboveCont[32];
};

constexpr TextStopBytes makeTextStopBytes() {
  TextStopBytes b{};
  for (int k = 0; k < 32; ++k) {
    b.lt[k] = '<', b.amp[k] = '&', b.bracket[k] = ']', b.space[k] = 0x20, b.belowLead[k] = 0xE0;
    b.aboveLead[k] = 0xF0, b.ed[k] = 0xED, b.ef[k] = 0xEF, b.bf[k] = 0xBF, b.aboveCont[k] = 0xC0;
  }
  return b;
}

constexpr TextStopBytes kTextStopBytes = makeTextStopBytes();

__attribute__((target("avx2"))) inline __m256i load32(const unsigned char* bytes) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

__attribute__((target("avx2"))) std::size_t textStopAvx2(const char* s, std::size_t i, std::size_t n) {
  // Read through a pointer the compiler cannot see into, the bytes are operands of the
  // compares; as constants, it built each afresh (three instructions) in every call and block.
  const TextStopBytes* k = &kTextStopBytes;
  __asm__("" : "+r"(k));
  while (n - i >= 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    const __m256i marks = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, load32(k->lt)), _mm256_cmpeq_epi8(v, load32(k->amp))),
                                          _mm256_or_si256(_mm256_cmpeq_epi8(v, load32(k->bracket)), _mm256_cmpgt_epi8(load32(k->space), v)));
    const auto stops = static_cast<std::uint32_t>(_mm256_movemask_epi8(marks));
    if (high == 0) {
      if (stops != 0) return i + static_cast<std::size_t>(std::countr_zero(stops));
      i += 32;
      continue;
    }
    const __m256i lead0 = _mm256_andnot_si256(
        _mm256_cmpeq_epi8(v, load32(k->ed)), _mm256_and_si256(_mm256_cmpgt_epi8(v, load32(k->belowLead)), _mm256_cmpgt_epi8(load32(k->aboveLead), v)));
    const auto efs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, load32(k->ef))));
    const auto bfs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, load32(k->bf))));
    const std::uint32_t leads = static_cast<std::uint32_t>(_mm256_movemask_epi8(lead0)) & ~(efs & (bfs >> 1));
    const auto conts = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(load32(k->aboveCont), v)));
    bool cut = false;
    const unsigned at = firstStop(high, stops, leads, conts, 32, cut);
    if (at == 32 || cut) {
      i += at;
      continue;
    }
    return i + at;
  }
  return textStop(s, i, n);
}

}  // namespace
#endif

std::size_t textStopWide(const char* s, std::size_t i, std::size_t n) {
#ifdef LANGEXPORT_SIMD_AVX2
  if (cpuHasAvx2()) return textStopAvx2(s, i, n);
#endif
  return textStop(s, i, n);
}

std::size_t skipTextBytewise(const char* s, std::size_t i, std::size_t n) {
  for (;;) {
    i = textStopBytewise(s, i, n);
    if (i >= n || (s[i] != '\t' && s[i] != '\n')) return i;
    ++i;
  }
}

std::size_t skipText(const char* s, std::size_t i, std::size_t n) {
  for (;;) {
    i = textStop(s, i, n);
    if (i >= n || (s[i] != '\t' && s[i] != '\n')) return i;
    ++i;
  }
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
#ifdef LANGEXPORT_SIMD_SSE2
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
#ifdef LANGEXPORT_SIMD_SSE2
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

std::size_t countByteBytewise(const char* s, std::size_t n, char c) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) count += s[i] == c ? 1 : 0;
  return count;
}

std::size_t countByte(const char* s, std::size_t n, char c) {
  std::size_t count = 0;
  std::size_t i = 0;
#ifdef LANGEXPORT_SIMD_SSE2
  // Each match subtracts -1 from its byte's tally; 255 blocks at most before the tallies are
  // summed, so that none overflows.
  const __m128i vc = _mm_set1_epi8(c);
  while (i + 16 <= n) {
    __m128i tally = _mm_setzero_si128();
    for (int block = 0; block < 255 && i + 16 <= n; ++block, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      tally = _mm_sub_epi8(tally, _mm_cmpeq_epi8(v, vc));
    }
    std::uint64_t sums[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), _mm_sad_epu8(tally, _mm_setzero_si128()));
    count += static_cast<std::size_t>(sums[0] + sums[1]);
  }
#endif
  return count + countByteBytewise(s + i, n - i, c);
}

}  // namespace langexport
