#include "simd/clean_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "simd/features.h"

namespace langexport {
namespace {

#ifdef LANGEXPORT_SIMD_SSE2
unsigned bytesEqual(__m128i block, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

// A text under 16 bytes: two overlapping loads of 8 (or 4) bytes cover it and are
// tested as one block; only a text with a '\n' goes byte by byte. Writes nothing
// past the cleaned text.
char* writeShort(char* out, const char* text, std::size_t size) {
  if (size >= 8) {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::memcpy(&first, text, 8);
    std::memcpy(&last, text + size - 8, 8);
    const __m128i words = _mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first));
    if (bytesEqual(words, '\n') != 0) return writeCleanedBytes(out, std::string_view(text, size));
    std::memcpy(out, &first, 8);
    std::memcpy(out + size - 8, &last, 8);
    return out + size;
  }
  if (size >= 4) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, text, 4);
    std::memcpy(&last, text + size - 4, 4);
    const __m128i words = _mm_set_epi32(0, 0, static_cast<int>(last), static_cast<int>(first));
    if (bytesEqual(words, '\n') != 0) return writeCleanedBytes(out, std::string_view(text, size));
    std::memcpy(out, &first, 4);
    std::memcpy(out + size - 4, &last, 4);
    return out + size;
  }
  return writeCleanedBytes(out, std::string_view(text, size));
}

// The bytes [from, 16) of the block at text + base, less their line breaks; `feeds`
// has a bit for each '\n' among them. Each kept run is stored as a whole block.
char* writeBlockBreaks(char* out, const char* text, std::size_t base, __m128i block, unsigned feeds,
                       unsigned from) {
  if (((feeds >> from) & 1u) != 0 && base + from > 0 && text[base + from - 1] == '\r') --out;
  unsigned drops = (feeds | ((feeds >> 1) & bytesEqual(block, '\r'))) >> from << from;
  alignas(16) char bytes[32];  // the block, then zeros for the runs' stores to read
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes), block);
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes + 16), _mm_setzero_si128());
  unsigned kept = from;  // the first byte of the run being written
  for (; drops != 0; drops &= drops - 1) {
    const unsigned drop = static_cast<unsigned>(std::countr_zero(drops));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + kept)));
    out += drop - kept;
    kept = drop + 1;
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + kept)));
  return out + (16 - kept);
}

// The text from the block at `at` on, once a '\n' was met there; the last block
// overlaps the one before when the text ends inside it.
char* writeBreaksFrom(char* out, const char* bytes, std::size_t size, std::size_t at) {
  for (; at + 16 <= size; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const unsigned feeds = bytesEqual(block, '\n');
    if (feeds != 0) {
      out = writeBlockBreaks(out, bytes, at, block, feeds, 0);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
      out += 16;
    }
  }
  if (at == size) return out;
  const unsigned from = static_cast<unsigned>(at + 16 - size);
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + size - 16));
  return writeBlockBreaks(out, bytes, size - 16, block, bytesEqual(block, '\n') >> from << from, from);
}
#endif

}  // namespace

// The '\r' of a "\r\n" is always the last byte written when its '\n' comes, even
// across blocks: it is taken back.
char* writeCleanedBytes(char* out, std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\n') {
      *out++ = text[k];
    } else if (k > 0 && text[k - 1] == '\r') {
      --out;
    }
  }
  return out;
}

char* writeCleaned(char* out, std::string_view text) {
#ifdef LANGEXPORT_SIMD_SSE2
  const char* bytes = text.data();
  const std::size_t size = text.size();
  if (size < 16) return writeShort(out, bytes, size);
  // Most texts have no break: their blocks are stored whole, and the first block with
  // one hands the rest over.
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    if (bytesEqual(block, '\n') != 0) return writeBreaksFrom(out, bytes, size, at);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    out += 16;
  }
  if (at == size) return out;
  // The last block ends with the text and overlaps the one before, which was stored
  // whole: stored over it, it adds the bytes from `from` on.
  const unsigned from = static_cast<unsigned>(at + 16 - size);
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + size - 16));
  if ((bytesEqual(block, '\n') >> from) != 0) return writeBreaksFrom(out, bytes, size, at);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out - from), block);
  return out + (16 - from);
#else
  return writeCleanedBytes(out, text);
#endif
}

}  // namespace langexport
