#pragma once
// A table's start tags repeat byte for byte down its rows: <Row ...>, a cell's two,
// <Cell ...><Data ...>, and an empty cell's <Cell .../>. What they mean (a row opened; a
// cell with this Index and MergeAcross, opened with its Data or empty) depends on those
// bytes alone (a row's Index included), so the decoder keeps what it found for recent ones, keyed by their bytes,
// and applies it again when the same bytes come.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "workbook/workbook.h"

// The block path needs 64-bit x86: the key is folded through 64-bit registers.
#include "simd/features.h"

namespace langexport {

inline constexpr std::size_t kHeadBytes = 128;    // longest kept, from '<' to the last '>'
inline constexpr std::size_t kShortHeadBytes = 64;  // most heads: compared in four blocks
inline constexpr std::size_t kCellEndBytes = 16;  // longest "</Data></Cell>" kept

enum class HeadKind : std::uint8_t { None, Row, Cell, EmptyCell };

struct TableHead {
  // Neither array is filled before use: `length` 0 marks an empty slot, and the end tags
  // are read only when endTagsLength says they were kept.
  alignas(16) char bytes[kHeadBytes];  // the tags, zero past them (keepHeadBytes)
  char endTags[kCellEndBytes];         // Cell: "</" data name ">" "</" cell name ">"
  Cell cell;                           // Cell, EmptyCell: what the start tag says (no value)
  std::int64_t rowIndex = 0;           // Row: its usable Index, else 0
  HeadKind kind = HeadKind::None;
  std::uint8_t place = 0;           // the decoder's place it was read at, the only one where it means this
  std::uint8_t length = 0;          // bytes of the tags
  std::uint8_t nameLength = 0;      // the row's or cell's name, right after '<'
  std::uint8_t dataNameAt = 0;      // Cell: offset of the Data element's name
  std::uint8_t dataNameLength = 0;
  std::uint8_t endTagsLength = 0;   // Cell: 0 when the end tags do not fit
  bool numberData = false;          // Cell: its Data says Number (keepLooks only): its text decides its look
  std::string_view numberFormat;    // Cell, numberData: its style's number format, as its look has it
};

// Two ways per set, so that two frequent heads whose keys fall together both stay.
inline constexpr std::size_t kHeadSets = 128;

// Cells of a row whose heads are guessed from the row before.
inline constexpr std::size_t kGuessedCells = 32;

struct TableMemo {
  TableHead slots[kHeadSets][2];
  // Rows repeat their cells column by column, so the head read for the same cell of the
  // last row, and the last row's own head, are tried first. Guesses only (a slot may hold
  // another head since): isHeadAt decides.
  TableHead* rowGuess = nullptr;
  TableHead* cellGuesses[kGuessedCells] = {};
};
static_assert(kHeadSets == 128, "lookUpHead takes the set from the hash's top seven bits");

namespace tablememo {
// 64 bytes of 0xFF then 64 of zero: the mask that keeps the first `length` bytes of a
// block starts at kKeep + 64 - length.
struct KeepTable {
  unsigned char bytes[2 * kHeadBytes] = {};
  constexpr KeepTable() {
    for (std::size_t k = 0; k < kHeadBytes; ++k) bytes[k] = 0xFF;
  }
};
inline constexpr KeepTable kKeep;
}  // namespace tablememo

// The kept head that is exactly the `length` (1..kHeadBytes) bytes at p, or null; `set`
// is where they belong. p[0..kShortHeadBytes) must be readable, p[0..kHeadBytes) when
// `length` is above kShortHeadBytes.
inline TableHead* lookUpHead(TableMemo& memo, const char* p, std::size_t length, TableHead*& set) {
  const unsigned char* keep = tablememo::kKeep.bytes + kHeadBytes - length;
  const std::size_t blocks = length <= kShortHeadBytes ? 4 : 8;
#ifdef LANGEXPORT_SIMD_SSE2_X64
  const auto block = [p, keep](std::size_t k) {
    return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + 16 * k)));
  };
  const auto slotOf = [&memo](__m128i folded) {
    const auto lo = static_cast<std::uint64_t>(_mm_cvtsi128_si64(folded));
    const auto hi = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(folded, folded)));
    return memo.slots[((lo * 0x9E3779B97F4A7C15ull + hi) * 0xC2B2AE3D27D4EB4Full) >> 57];
  };
  const __m128i w0 = block(0), w1 = block(1), w2 = block(2), w3 = block(3);
  const auto same4 = [&](const __m128i* kept) {
    return _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(w0, kept[0]), _mm_cmpeq_epi8(w1, kept[1])),
                         _mm_and_si128(_mm_cmpeq_epi8(w2, kept[2]), _mm_cmpeq_epi8(w3, kept[3])));
  };
  // Written out for four blocks and for eight, so that each stays in registers.
  if (blocks == 4) {
    set = slotOf(_mm_xor_si128(_mm_xor_si128(w0, w1), _mm_xor_si128(w2, w3)));
    for (std::size_t way = 0; way < 2; ++way) {
      if (set[way].length != length) continue;
      const auto* kept = reinterpret_cast<const __m128i*>(set[way].bytes);
      if (_mm_movemask_epi8(same4(kept)) == 0xFFFF) return &set[way];
    }
    return nullptr;
  }
  const __m128i w4 = block(4), w5 = block(5), w6 = block(6), w7 = block(7);
  set = slotOf(_mm_xor_si128(_mm_xor_si128(_mm_xor_si128(w0, w1), _mm_xor_si128(w2, w3)),
                             _mm_xor_si128(_mm_xor_si128(w4, w5), _mm_xor_si128(w6, w7))));
  for (std::size_t way = 0; way < 2; ++way) {
    if (set[way].length != length) continue;
    const auto* kept = reinterpret_cast<const __m128i*>(set[way].bytes);
    const __m128i upper = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(w4, kept[4]), _mm_cmpeq_epi8(w5, kept[5])),
                                        _mm_and_si128(_mm_cmpeq_epi8(w6, kept[6]), _mm_cmpeq_epi8(w7, kept[7])));
    if (_mm_movemask_epi8(_mm_and_si128(same4(kept), upper)) == 0xFFFF) return &set[way];
  }
  return nullptr;
#else
  std::uint64_t lo = 0;
  std::uint64_t hi = 0;
  for (std::size_t k = 0; k < 2 * blocks; k += 2) {
    std::uint64_t words[2];
    std::uint64_t keepWords[2];
    std::memcpy(words, p + 8 * k, 16);
    std::memcpy(keepWords, keep + 8 * k, 16);
    lo ^= words[0] & keepWords[0];
    hi ^= words[1] & keepWords[1];
  }
  set = memo.slots[((lo * 0x9E3779B97F4A7C15ull + hi) * 0xC2B2AE3D27D4EB4Full) >> 57];
  for (std::size_t way = 0; way < 2; ++way) {
    TableHead& head = set[way];
    if (head.length == length && std::memcmp(head.bytes, p, length) == 0) return &head;
  }
  return nullptr;
#endif
}

// Whether the bytes at p begin with the kept `head`, of at most kShortHeadBytes bytes:
// lookUpHead would find it there. p[0..kShortHeadBytes) must be readable.
inline bool isHeadAt(const TableHead& head, const char* p) {
#ifdef LANGEXPORT_SIMD_SSE2_X64
  const unsigned char* keep = tablememo::kKeep.bytes + kHeadBytes - head.length;
  const auto* kept = reinterpret_cast<const __m128i*>(head.bytes);
  const auto same = [p, keep, kept](std::size_t k) {
    const __m128i bytes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + 16 * k)));
    return _mm_cmpeq_epi8(bytes, kept[k]);
  };
  const __m128i all = _mm_and_si128(_mm_and_si128(same(0), same(1)), _mm_and_si128(same(2), same(3)));
  return _mm_movemask_epi8(all) == 0xFFFF;
#else
  return std::memcmp(head.bytes, p, head.length) == 0;
#endif
}

// Puts a newly read head first in its set, the older first one second.
inline void keepHead(TableHead* set, const TableHead& fresh) {
  set[1] = set[0];
  set[0] = fresh;
}

// Keeps the `length` bytes at p in `head`, zero past them.
inline void keepHeadBytes(TableHead& head, const char* p, std::size_t length) {
  std::memset(head.bytes, 0, kHeadBytes);
  std::memcpy(head.bytes, p, length);
  head.length = static_cast<std::uint8_t>(length);
}

}  // namespace langexport
