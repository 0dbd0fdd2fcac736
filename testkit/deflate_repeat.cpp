#include "testkit/deflate_repeat.h"

#include <algorithm>
#include <array>
#include <vector>
#include <utility>

namespace langexport::testkit {
namespace {

// Bits in deflate's order: fields from their lowest bit, Huffman codes from their highest.
class BitWriter {
 public:
  void field(std::uint32_t value, int bits) {
    for (int k = 0; k < bits; ++k) bit((value >> k) & 1u);
  }
  void code(std::uint32_t value, int bits) {
    for (int k = bits - 1; k >= 0; --k) bit((value >> k) & 1u);
  }
  // Pads to a whole byte (as a stored block's length does) and adds `bytes` as they stand.
  void alignedBytes(const std::string& bytes) {
    if (used_ > 0) {
      out_ += static_cast<char>(current_);
      current_ = 0;
      used_ = 0;
    }
    out_ += bytes;
  }
  // Pads to a whole byte and returns the bytes.
  std::string finish() {
    if (used_ > 0) out_ += static_cast<char>(current_);
    current_ = 0;
    used_ = 0;
    return std::move(out_);
  }

 private:
  void bit(std::uint32_t b) {
    current_ |= static_cast<std::uint8_t>(b << used_);
    if (++used_ == 8) {
      out_ += static_cast<char>(current_);
      current_ = 0;
      used_ = 0;
    }
  }
  std::string out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// Stored blocks of `bytes`; the last one final when `final` (one empty block for no bytes).
void storedBlocks(BitWriter& bits, const std::string& bytes, bool final) {
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 65535);
    const bool last = at + n == bytes.size();
    bits.field(last && final ? 1 : 0, 1);
    bits.field(0, 2);
    std::string block;
    for (const std::size_t value : {n, ~n & 0xFFFF}) {
      block += static_cast<char>(value & 0xFF);
      block += static_cast<char>((value >> 8) & 0xFF);
    }
    block.append(bytes, at, n);
    bits.alignedBytes(block);
    at += n;
  } while (at < bytes.size());
}

constexpr std::array<std::uint32_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

int distanceCodeOf(std::uint32_t distance) {
  int code = 0;
  while (code + 1 < 30 && kDistanceBase[code + 1] <= distance) ++code;
  return code;
}

int distanceExtraBits(int code) { return code < 4 ? 0 : (code - 2) / 2; }

// Code lengths as the code-length alphabet writes them: symbol 0 (length 0), 1 (length 1),
// 17 (3-10 zeros) and 18 (11-138 zeros), each a 2-bit code 00, 01, 10, 11.
void writeLengths(BitWriter& bits, const std::vector<int>& lengths) {
  for (std::size_t k = 0; k < lengths.size();) {
    if (lengths[k] == 1) {
      bits.code(1, 2);
      ++k;
      continue;
    }
    std::size_t zeros = 0;
    while (k + zeros < lengths.size() && lengths[k + zeros] == 0 && zeros < 138) ++zeros;
    if (zeros >= 11) {
      bits.code(3, 2);
      bits.field(static_cast<std::uint32_t>(zeros - 11), 7);
    } else if (zeros >= 3) {
      bits.code(2, 2);
      bits.field(static_cast<std::uint32_t>(zeros - 3), 3);
    } else {
      zeros = 1;
      bits.code(0, 2);
    }
    k += zeros;
  }
}

// One dynamic block of `matches` copies of 258 bytes from `distance` back: the length 258
// (symbol 285) and end of block (256) get 1-bit codes, as do the distance's code and one
// beside it (so that the distance code is complete).
void matchBlock(BitWriter& bits, std::uint64_t matches, std::uint32_t distance) {
  bits.field(0, 1);  // not final
  bits.field(2, 2);  // dynamic Huffman codes
  const int code = distanceCodeOf(distance);
  const int other = code == 0 ? 1 : code - 1;
  const int distanceCodes = std::max(code, other) + 1;
  bits.field(286 - 257, 5);
  bits.field(static_cast<std::uint32_t>(distanceCodes - 1), 5);
  bits.field(18 - 4, 4);
  // Code-length code lengths in their fixed order 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12,
  // 3, 13, 2, 14, 1: symbols 0, 1, 17 and 18 of length 2.
  constexpr std::array<int, 18> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
  for (const int symbol : kOrder) {
    const bool used = symbol == 0 || symbol == 1 || symbol == 17 || symbol == 18;
    bits.field(used ? 2 : 0, 3);
  }
  std::vector<int> lengths(286 + static_cast<std::size_t>(distanceCodes), 0);
  lengths[256] = 1;
  lengths[285] = 1;
  lengths[286 + static_cast<std::size_t>(code)] = 1;
  lengths[286 + static_cast<std::size_t>(other)] = 1;
  writeLengths(bits, lengths);
  const std::uint32_t distanceBit = code < other ? 0 : 1;
  const int extraBits = distanceExtraBits(code);
  const std::uint32_t extra = distance - kDistanceBase[static_cast<std::size_t>(code)];
  for (std::uint64_t k = 0; k < matches; ++k) {
    bits.code(1, 1);  // 285: length 258, no extra bits
    bits.code(distanceBit, 1);
    bits.field(extra, extraBits);
  }
  bits.code(0, 1);  // 256: end of block
}

// CRC-32 arithmetic over GF(2): what appending `length` zero bytes does to a CRC.
std::uint32_t timesMatrix(const std::array<std::uint32_t, 32>& matrix, std::uint32_t vector) {
  std::uint32_t sum = 0;
  for (int k = 0; vector != 0; ++k, vector >>= 1) {
    if (vector & 1u) sum ^= matrix[static_cast<std::size_t>(k)];
  }
  return sum;
}

std::array<std::uint32_t, 32> squared(const std::array<std::uint32_t, 32>& matrix) {
  std::array<std::uint32_t, 32> out{};
  for (std::size_t k = 0; k < 32; ++k) out[k] = timesMatrix(matrix, matrix[k]);
  return out;
}

// The CRC of A followed by B, from crc(A), crc(B) and B's length.
std::uint32_t combineCrc(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength) {
  if (secondLength == 0) return first;
  std::array<std::uint32_t, 32> odd{};  // one zero bit
  odd[0] = 0xEDB88320u;
  for (std::size_t k = 1; k < 32; ++k) odd[k] = std::uint32_t{1} << (k - 1);
  std::array<std::uint32_t, 32> even = squared(odd);  // two zero bits
  odd = squared(even);                                 // four
  do {
    even = squared(odd);
    if (secondLength & 1u) first = timesMatrix(even, first);
    secondLength >>= 1;
    if (secondLength == 0) break;
    odd = squared(even);
    if (secondLength & 1u) first = timesMatrix(odd, first);
    secondLength >>= 1;
  } while (secondLength != 0);
  return first ^ second;
}

}  // namespace

std::uint64_t repeatedSize(const RepeatedText& text) {
  return text.head.size() + text.unit.size() * text.count + text.tail.size();
}

std::uint32_t repeatedCrc32(const RepeatedText& text) {
  // Units by doubling: crc(U^2n) from crc(U^n).
  std::uint32_t units = crc32Of("");
  std::uint64_t unitsLength = 0;
  std::uint32_t power = crc32Of(text.unit);
  std::uint64_t powerLength = text.unit.size();
  for (std::uint64_t left = text.count; left != 0; left >>= 1) {
    if (left & 1u) {
      units = combineCrc(units, power, powerLength);
      unitsLength += powerLength;
    }
    power = combineCrc(power, power, powerLength);
    powerLength *= 2;
  }
  std::uint32_t crc = combineCrc(crc32Of(text.head), units, unitsLength);
  return combineCrc(crc, crc32Of(text.tail), text.tail.size());
}

std::string deflateRepeated(const RepeatedText& text) {
  BitWriter bits;
  if (text.count == 0 || text.unit.empty()) {
    storedBlocks(bits, text.head + text.tail, true);
    return bits.finish();
  }
  // The first unit as it stands, then copies of 258 bytes from one unit back, then the rest
  // of the repeats and the tail as they stand.
  storedBlocks(bits, text.head + text.unit, false);
  const std::uint64_t repeats = text.unit.size() * (text.count - 1);
  const std::uint64_t matches = repeats / 258;
  if (matches > 0) matchBlock(bits, matches, static_cast<std::uint32_t>(text.unit.size()));
  std::string rest;
  const std::size_t unit = text.unit.size();
  for (std::uint64_t k = matches * 258; k < repeats; ++k) rest += text.unit[static_cast<std::size_t>(k % unit)];
  storedBlocks(bits, rest + text.tail, true);
  return bits.finish();
}

ZipItem repeatedItem(std::string name, const RepeatedText& text) {
  ZipItem item;
  item.name = std::move(name);
  item.deflated = deflateRepeated(text);
  item.declaredSize = repeatedSize(text);
  item.declaredCrc = repeatedCrc32(text);
  return item;
}

}  // namespace langexport::testkit
