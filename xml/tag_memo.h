#pragma once
// Start tags repeat: data files write their records with a handful of distinct tags. A tag
// read before, byte for byte, reads the same again (its reading depends on its bytes
// alone), so the reader keeps what it found for recent short tags, keyed by their bytes,
// and replays it when the same bytes come again.
#include <cstddef>
#include <cstdint>

#include "simd/blocks.h"

namespace langexport {

inline constexpr std::size_t kMemoTagBytes = 64;  // longest tag kept, '<' and '>' included
static_assert(kMemoTagBytes == kShortTagBytes, "a tag is kept when shortTagLength finds its end");
inline constexpr std::size_t kMemoAttributes = 4;
inline constexpr std::size_t kMemoSlots = 64;

// Offsets from the tag's '<'.
struct MemoAttribute {
  std::uint8_t nameAt = 0;
  std::uint8_t nameLength = 0;
  std::uint8_t valueAt = 0;
  std::uint8_t valueLength = 0;
};

struct MemoTag {
  char bytes[kMemoTagBytes] = {};  // the tag, then whatever followed it
  std::uint8_t length = 0;         // bytes of the tag; 0: empty slot
  std::uint8_t nameLength = 0;     // the element's name starts right after '<'
  std::uint8_t attributeCount = 0;
  bool selfClosing = false;
  MemoAttribute attributes[kMemoAttributes] = {};
};

struct TagMemo {
  MemoTag slots[kMemoSlots] = {};
};

// The slot for the tag of `length` (3 to kShortTagBytes) bytes at p: a mix of its length and the
// bytes where tags of one shape differ most (the name, the middle, the end of the last value).
inline std::size_t memoSlot(const char* p, std::size_t length) {
  const auto at = [p](std::size_t k) { return static_cast<std::size_t>(static_cast<unsigned char>(p[k])); };
  return (length * 7 ^ at(1) ^ at(length / 2) << 2 ^ at(length - 3) << 3 ^ at(length - 2) << 1) % kMemoSlots;
}

}  // namespace langexport
