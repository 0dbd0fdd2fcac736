#pragma once
// Eight bytes of a text at a time: whether any of them is a given byte, for the scans of the
// texts of one row's languages, which are mostly a few words long.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace langexport {

inline constexpr std::uint64_t kByteOnes = 0x0101010101010101ULL;

// Nonzero when a byte of the eight in `word` is `byte` (the zero-byte test on their difference,
// exact for "any").
inline std::uint64_t holdsByte(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kByteOnes * byte);
  return (x - kByteOnes) & ~x & (kByteOnes << 7);
}

// The eight bytes of `text` from `at` (at + 8 <= text.size()).
inline std::uint64_t wordAt(std::string_view text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

}  // namespace langexport
