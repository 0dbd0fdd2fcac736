#include "zip/deflate_decoder.h"

#include <algorithm>
#include <cstring>

namespace langexport {
namespace {

// The window: the 32 KiB a match may reach back, and room to decode ahead of what was given.
// A match is copied 16 or 32 bytes at a time and may write up to 31 bytes past its end: kSlack.
constexpr std::size_t kHistory = 32768;
constexpr std::size_t kWindowBytes = 256 * 1024;
constexpr std::size_t kLongestMatch = 258;
constexpr std::size_t kSlack = 64;
// A Huffman block decodes while a longest match still fits in the window.
constexpr std::size_t kDecodeUpTo = kWindowBytes - kLongestMatch;

// A table entry: bits 0-4 the code bits it consumes, 5-7 its kind, 8-12 the extra bits that
// follow it (for a link: how many bits index its sub-table), 16-31 its value (a literal byte,
// a length or distance base, a sub-table's offset).
// kReserved: a symbol the format reserves (lengths 286 and 287, distances 30 and 31), which a
// fixed code holds but no stream may use; kInvalid: a code no symbol has.
enum Kind : std::uint32_t { kLiteral = 0, kLength = 1, kEndOfBlock = 2, kLink = 3, kInvalid = 4, kReserved = 5 };
constexpr std::uint32_t entry(Kind kind, std::uint32_t codeBits, std::uint32_t extra, std::uint32_t value) {
  return codeBits | (kind << 5) | (extra << 8) | (value << 16);
}
constexpr unsigned codeBitsOf(std::uint32_t e) { return e & 31; }
constexpr Kind kindOf(std::uint32_t e) { return static_cast<Kind>((e >> 5) & 7); }
constexpr unsigned extraOf(std::uint32_t e) { return (e >> 8) & 31; }
constexpr unsigned valueOf(std::uint32_t e) { return e >> 16; }

// Primary table bits: a code up to this long is found in one look-up, a longer one in two.
constexpr unsigned kLitLenBits = 11;
constexpr unsigned kDistBits = 8;
constexpr unsigned kPrecodeBits = 7;  // the code lengths' own code is at most 7 bits long: one look-up
constexpr std::size_t kMaxCodeBits = 15;
constexpr std::size_t kLitLenSymbols = 288;
constexpr std::size_t kDistSymbols = 32;
constexpr std::size_t kPrecodeSymbols = 19;
// Each sub-table serves at least one code longer than the primary bits, and holds at most
// 2^(15 - primary bits) entries.
constexpr std::size_t kLitLenEntries = (std::size_t{1} << kLitLenBits) + kLitLenSymbols * (1u << (kMaxCodeBits - kLitLenBits));
constexpr std::size_t kDistEntries = (std::size_t{1} << kDistBits) + kDistSymbols * (1u << (kMaxCodeBits - kDistBits));

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                         193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block's header gives the code lengths' own code.
constexpr std::uint8_t kPrecodeOrder[kPrecodeSymbols] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// What each symbol of a code means, before its code length is known.
std::uint32_t litLenMeaning(std::size_t symbol) {
  if (symbol < 256) return entry(kLiteral, 0, 0, static_cast<std::uint32_t>(symbol));
  if (symbol == 256) return entry(kEndOfBlock, 0, 0, 0);
  if (symbol < 286) return entry(kLength, 0, kLengthExtra[symbol - 257], kLengthBase[symbol - 257]);
  return entry(kReserved, 0, 0, 0);
}
std::uint32_t distMeaning(std::size_t symbol) {
  if (symbol < 30) return entry(kLength, 0, kDistExtra[symbol], kDistBase[symbol]);
  return entry(kReserved, 0, 0, 0);
}
std::uint32_t precodeMeaning(std::size_t symbol) { return entry(kLiteral, 0, 0, static_cast<std::uint32_t>(symbol)); }

unsigned reversed(unsigned code, unsigned bits) {
  unsigned out = 0;
  for (unsigned k = 0; k < bits; ++k) {
    out = (out << 1) | (code & 1);
    code >>= 1;
  }
  return out;
}

// Fills `table` (primary `primaryBits` bits, sub-tables after it) for the canonical code of
// `lengths`. False for a code that over-subscribes, or leaves codes unused: that is allowed only
// where `mayBeSparse`, and then only for no code at all (read as its first symbol) or a
// single code of one bit (the shape a writer gives a code of one symbol). There the other bit
// reads as that symbol too, as the deflate library of the Linux build reads it, so that both
// builds' readEntry and the stream agree where they can.
bool buildTable(const std::uint8_t* lengths, std::size_t symbols, std::uint32_t (*meaning)(std::size_t),
                unsigned primaryBits, bool mayBeSparse, std::uint32_t* table, std::size_t capacity) {
  unsigned count[kMaxCodeBits + 1] = {};
  for (std::size_t s = 0; s < symbols; ++s) ++count[lengths[s]];
  count[0] = 0;
  int left = 1;
  unsigned used = 0;
  for (std::size_t bits = 1; bits <= kMaxCodeBits; ++bits) {
    left = 2 * left - static_cast<int>(count[bits]);
    if (left < 0) return false;
    used += count[bits];
  }
  const std::size_t primarySize = std::size_t{1} << primaryBits;
  if (left > 0) {
    if (!mayBeSparse || !(used == 0 || (used == 1 && count[1] == 1))) return false;
    // No code at all reads as the first symbol in one bit (a match at distance 1 where it is
    // the distance code), again as the Linux build's library reads it.
    std::uint32_t only = meaning(0) | 1;
    for (std::size_t s = 0; s < symbols; ++s) {
      if (lengths[s] != 0) only = meaning(s) | 1;
    }
    std::fill(table, table + primarySize, only);
    return true;
  }
  unsigned next[kMaxCodeBits + 2] = {};
  for (std::size_t bits = 1; bits <= kMaxCodeBits; ++bits) next[bits + 1] = (next[bits] + count[bits]) << 1;
  // Codes longer than the primary bits: the longest under each primary prefix sizes its sub-table.
  unsigned codes[kLitLenSymbols];
  std::uint8_t longest[std::size_t{1} << kLitLenBits];
  std::memset(longest, 0, primarySize);
  const unsigned primaryMask = static_cast<unsigned>(primarySize - 1);
  for (std::size_t s = 0; s < symbols; ++s) {
    const unsigned bits = lengths[s];
    if (bits == 0) continue;
    codes[s] = reversed(next[bits]++, bits);
    if (bits > primaryBits) {
      std::uint8_t& most = longest[codes[s] & primaryMask];
      most = std::max<std::uint8_t>(most, static_cast<std::uint8_t>(bits));
    }
  }
  std::size_t subStart = primarySize;
  for (std::size_t prefix = 0; prefix < primarySize; ++prefix) {
    if (longest[prefix] == 0) continue;
    const unsigned subBits = longest[prefix] - primaryBits;
    if (subStart + (std::size_t{1} << subBits) > capacity) return false;
    table[prefix] = entry(kLink, primaryBits, subBits, static_cast<std::uint32_t>(subStart));
    subStart += std::size_t{1} << subBits;
  }
  for (std::size_t s = 0; s < symbols; ++s) {
    const unsigned bits = lengths[s];
    if (bits == 0) continue;
    if (bits <= primaryBits) {
      const std::uint32_t e = meaning(s) | bits;
      for (std::size_t at = codes[s]; at < primarySize; at += std::size_t{1} << bits) table[at] = e;
    } else {
      const std::uint32_t link = table[codes[s] & primaryMask];
      const std::size_t subSize = std::size_t{1} << extraOf(link);
      const std::uint32_t e = meaning(s) | (bits - primaryBits);
      for (std::size_t at = codes[s] >> primaryBits; at < subSize; at += std::size_t{1} << (bits - primaryBits)) {
        table[valueOf(link) + at] = e;
      }
    }
  }
  return true;
}

// A match's `length` bytes copied from `from` to `to`, `step` bytes at a time (a constant where
// it is called, so each copy is a single move). Each step's bytes read lie wholly before the
// ones it writes when the distance is at least `step`; up to step - 1 bytes past the match are
// written, into the window's slack or bytes decoded next.
inline void copyInSteps(char* to, const char* from, std::size_t length, std::size_t step) {
  char* const end = to + length;
  do {
    std::memcpy(to, from, step);
    to += step;
    from += step;
  } while (to < end);
}

// The length from which a match of a distance under 32 is copied by copyShortDistance:
// building its pattern costs more than it saves on shorter ones.
constexpr std::size_t kPatternFrom = 64;

// A match of a distance under 32: its bytes repeat with that period. 32 bytes of them, held
// aside, are written at every multiple of the period of 16 bytes or more, so that no step
// loads bytes a step just stored (which would wait for the store). Up to 31 bytes past the
// match are written, as copyInSteps.
inline void copyShortDistance(char* to, const char* from, std::size_t length, std::size_t distance) {
  char pattern[32];
  std::memcpy(pattern, from, distance < sizeof pattern ? distance : sizeof pattern);
  for (std::size_t n = distance; n < sizeof pattern; n += n) {
    std::memcpy(pattern + n, pattern, n < sizeof pattern - n ? n : sizeof pattern - n);
  }
  const std::size_t period = distance * ((16 + distance - 1) / distance);
  char* const end = to + length;
  do {
    std::memcpy(to, pattern, sizeof pattern);
    to += period;
  } while (to < end);
}

}  // namespace

struct DeflateDecoder::Tables {
  std::uint32_t litLen[kLitLenEntries];
  std::uint32_t dist[kDistEntries];
  std::uint32_t fixedLitLen[kLitLenEntries];
  std::uint32_t fixedDist[kDistEntries];
  std::uint32_t precode[std::size_t{1} << kPrecodeBits];
  bool fixedBuilt = false;
  const std::uint32_t* currentLitLen = nullptr;
  const std::uint32_t* currentDist = nullptr;
};

DeflateDecoder::DeflateDecoder(std::string_view compressed, std::uint64_t size)
    : input_{reinterpret_cast<const unsigned char*>(compressed.data()),
             reinterpret_cast<const unsigned char*>(compressed.data()) + compressed.size()},
      window_(std::make_unique_for_overwrite<char[]>(kWindowBytes + kSlack)),
      size_(size),
      tables_(std::make_unique<Tables>()) {}

DeflateDecoder::~DeflateDecoder() = default;

std::size_t DeflateDecoder::produce(char* out, std::size_t room) {
  if (room == 0) return 0;
  decodeSome();
  const std::size_t given = std::min(room, end_ - given_);
  if (given > 0) std::memcpy(out, window_.get() + given_, given);
  given_ += given;
  return given;
}

void DeflateDecoder::finish(InflateStatus status) {
  finished_ = true;
  status_ = status;
}

void DeflateDecoder::slide() {
  std::memmove(window_.get(), window_.get() + end_ - kHistory, kHistory);
  end_ = kHistory;
  given_ = kHistory;
}

void DeflateDecoder::decodeSome() {
  while (given_ == end_ && !finished_) {
    if (end_ > kDecodeUpTo) slide();
    switch (block_) {
      case Block::Header:
        if (!beginBlock()) return;
        break;
      case Block::Huffman:
        decodeHuffman();
        break;
      case Block::Stored:
        copyStored();
        break;
    }
  }
}

void DeflateDecoder::BitInput::refill() {
  if (end - in >= 8) {
    // Eight bytes at once, as one little-endian word (compilers make it a single load); the
    // bits of the byte that only partly fits are the same when it is read again.
    std::uint64_t word = 0;
    for (int k = 7; k >= 0; --k) word = (word << 8) | in[k];
    bits |= word << count;
    in += (63 - count) >> 3;
    count |= 56;
    return;
  }
  while (count <= 56) {
    std::uint64_t byte = 0;
    if (in < end) byte = *in++;
    else ++pad;
    bits |= byte << count;
    count += 8;
  }
}

bool DeflateDecoder::beginBlock() {
  if (lastBlock_) {
    finish(produced_ == size_ ? InflateStatus::Ok : InflateStatus::Short);
    return false;
  }
  BitInput b = input_;
  auto take = [&b](unsigned n) {
    b.refill();
    const unsigned value = b.peek(n);
    b.drop(n);
    return value;
  };
  auto save = [&] { input_ = b; };
  auto damaged = [&] {
    save();
    finish(InflateStatus::BadData);
    return false;
  };
  lastBlock_ = take(1) != 0;
  const unsigned type = take(2);
  if (b.overran()) return damaged();
  Tables& t = *tables_;
  if (type == 0) {
    // Stored: from the next byte boundary, its length and that length's complement. The whole
    // bytes still in the bit buffer go back to the input.
    b.drop(b.count & 7);
    b.in -= b.count / 8 - b.pad;
    b.bits = 0;
    b.count = 0;
    b.pad = 0;
    if (b.end - b.in < 4) return damaged();
    const unsigned length = b.in[0] | (b.in[1] << 8);
    const unsigned complement = b.in[2] | (b.in[3] << 8);
    b.in += 4;
    if ((length ^ 0xFFFF) != complement) return damaged();
    storedLeft_ = length;
    block_ = Block::Stored;
    save();
    return true;
  }
  if (type == 1) {
    if (!t.fixedBuilt) {
      std::uint8_t lengths[kLitLenSymbols];
      std::fill(lengths, lengths + 144, 8);
      std::fill(lengths + 144, lengths + 256, 9);
      std::fill(lengths + 256, lengths + 280, 7);
      std::fill(lengths + 280, lengths + 288, 8);
      buildTable(lengths, kLitLenSymbols, litLenMeaning, kLitLenBits, false, t.fixedLitLen, kLitLenEntries);
      std::fill(lengths, lengths + kDistSymbols, 5);
      buildTable(lengths, kDistSymbols, distMeaning, kDistBits, false, t.fixedDist, kDistEntries);
      t.fixedBuilt = true;
    }
    t.currentLitLen = t.fixedLitLen;
    t.currentDist = t.fixedDist;
    block_ = Block::Huffman;
    save();
    return true;
  }
  if (type == 3) return damaged();
  const unsigned litLenCount = take(5) + 257;
  const unsigned distCount = take(5) + 1;
  const unsigned precodeCount = take(4) + 4;
  if (litLenCount > 286 || distCount > 30) {
    reservedSymbol_ = true;  // codes for the reserved symbols
    return damaged();
  }
  std::uint8_t precodeLengths[kPrecodeSymbols] = {};
  for (unsigned k = 0; k < precodeCount; ++k) precodeLengths[kPrecodeOrder[k]] = static_cast<std::uint8_t>(take(3));
  if (b.overran()) return damaged();
  if (!buildTable(precodeLengths, kPrecodeSymbols, precodeMeaning, kPrecodeBits, false, t.precode,
                  std::size_t{1} << kPrecodeBits)) {
    return damaged();
  }
  std::uint8_t lengths[kLitLenSymbols + kDistSymbols] = {};
  const unsigned total = litLenCount + distCount;
  for (unsigned k = 0; k < total;) {
    b.refill();
    const std::uint32_t e = t.precode[b.peek(kPrecodeBits)];
    b.drop(codeBitsOf(e));
    const unsigned symbol = valueOf(e);
    if (symbol < 16) {
      lengths[k++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    unsigned repeat = 0;
    std::uint8_t value = 0;
    if (symbol == 16) {
      if (k == 0) return damaged();
      value = lengths[k - 1];
      repeat = 3 + take(2);
    } else if (symbol == 17) {
      repeat = 3 + take(3);
    } else {
      repeat = 11 + take(7);
    }
    // A repeat running past the last length is cut there, as the deflate library of the Linux
    // build reads it (zlib refuses it), so that both ways of reading an entry agree; the CRC
    // still says whether the bytes are the ones stored.
    repeat = std::min(repeat, total - k);
    std::fill(lengths + k, lengths + k + repeat, value);
    k += repeat;
  }
  if (b.overran()) return damaged();
  if (lengths[256] == 0) return damaged();  // a block without its end
  if (!buildTable(lengths, litLenCount, litLenMeaning, kLitLenBits, true, t.litLen, kLitLenEntries) ||
      !buildTable(lengths + litLenCount, distCount, distMeaning, kDistBits, true, t.dist, kDistEntries)) {
    return damaged();
  }
  t.currentLitLen = t.litLen;
  t.currentDist = t.dist;
  block_ = Block::Huffman;
  save();
  return true;
}

void DeflateDecoder::copyStored() {
  if (storedLeft_ == 0) {
    block_ = Block::Header;
    return;
  }
  const std::uint64_t allowed = size_ - produced_;
  if (allowed == 0) return finish(InflateStatus::Long);
  const std::size_t n = static_cast<std::size_t>(
      std::min<std::uint64_t>({storedLeft_, kWindowBytes - end_, allowed}));
  if (static_cast<std::size_t>(input_.end - input_.in) < n) return finish(InflateStatus::BadData);
  std::memcpy(window_.get() + end_, input_.in, n);
  input_.in += n;
  end_ += n;
  produced_ += n;
  storedLeft_ -= static_cast<std::uint32_t>(n);
}

void DeflateDecoder::decodeHuffman() {
  BitInput b = input_;
  char* const window = window_.get();
  std::size_t out = end_;
  // Past `limit` lies the first byte beyond the declared size.
  const std::size_t limit = end_ + static_cast<std::size_t>(std::min<std::uint64_t>(size_ - produced_, kWindowBytes));
  const std::uint32_t* const litLen = tables_->currentLitLen;
  const std::uint32_t* const dist = tables_->currentDist;
  InflateStatus ended = InflateStatus::Ok;
  bool stop = false;
  while (out <= kDecodeUpTo) {
    b.refill();
    std::uint32_t e = litLen[b.peek(kLitLenBits)];
    if (kindOf(e) == kLink) {
      b.drop(kLitLenBits);
      e = litLen[valueOf(e) + b.peek(extraOf(e))];
    }
    b.drop(codeBitsOf(e));
    if (b.overran()) {
      ended = InflateStatus::BadData;
      stop = true;
      break;
    }
    const Kind kind = kindOf(e);
    if (kind == kLiteral) {
      if (out >= limit) {
        ended = InflateStatus::Long;
        stop = true;
        break;
      }
      window[out++] = static_cast<char>(valueOf(e));
      // Text is mostly literals: with the 41 bits still held, up to two more of them need no
      // refill. Anything else is decoded again from the top.
      for (int more = 0; more < 2 && b.pad == 0; ++more) {
        std::uint32_t next = litLen[b.peek(kLitLenBits)];
        if (kindOf(next) != kLiteral || out >= limit) break;
        b.drop(codeBitsOf(next));
        window[out++] = static_cast<char>(valueOf(next));
      }
      continue;
    }
    if (kind == kEndOfBlock) {
      block_ = Block::Header;
      break;
    }
    if (kind != kLength) {
      reservedSymbol_ = kind == kReserved;
      ended = InflateStatus::BadData;
      stop = true;
      break;
    }
    const std::size_t length = valueOf(e) + b.peek(extraOf(e));
    b.drop(extraOf(e));
    std::uint32_t d = dist[b.peek(kDistBits)];
    if (kindOf(d) == kLink) {
      b.drop(kDistBits);
      d = dist[valueOf(d) + b.peek(extraOf(d))];
    }
    b.drop(codeBitsOf(d));
    const std::size_t distance = valueOf(d) + b.peek(extraOf(d));
    b.drop(extraOf(d));
    if (b.overran() || kindOf(d) != kLength || distance > out) {
      reservedSymbol_ = !b.overran() && kindOf(d) == kReserved;
      ended = InflateStatus::BadData;
      stop = true;
      break;
    }
    if (length > limit - out) {
      ended = InflateStatus::Long;
      stop = true;
      break;
    }
    char* to = window + out;
    const char* from = to - distance;
    // Short matches as they come; long ones of a short distance (a repeated unit) from a pattern.
    const bool repeatedUnit = distance < 32 && length >= kPatternFrom;
    if (distance >= 16 && !repeatedUnit) {
      copyInSteps(to, from, length, 16);
    } else if (distance >= 8 && !repeatedUnit) {
      copyInSteps(to, from, length, 8);
    } else if (distance == 1) {
      std::memset(to, *from, length);
    } else if (!repeatedUnit) {
      for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
    } else {
      copyShortDistance(to, from, length, distance);
    }
    out += length;
  }
  produced_ += out - end_;
  end_ = out;
  input_ = b;
  if (stop) finish(ended);
}

}  // namespace langexport
