#pragma once
// A table's start tags repeat byte for byte down its rows: <Row ...> and a cell's two,
// <Cell ...><Data ...>. What they mean (a row opened; a cell opened with this Index and
// MergeAcross, then its Data) depends on those bytes alone, so the decoder keeps what it
// found for recent ones, keyed by their bytes, and applies it again when the same bytes come.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace langexport {

inline constexpr std::size_t kHeadBytes = 64;     // longest kept, from '<' to the last '>'
inline constexpr std::size_t kCellHeadMin = 16;   // shorter cell heads are not worth a slot
inline constexpr std::size_t kCellEndBytes = 16;  // longest "</Data></Cell>" kept
inline constexpr std::size_t kCellHeadSlots = 128;
inline constexpr std::size_t kRowHeadSlots = 16;

struct CellHead {
  char bytes[kHeadBytes] = {};       // the two tags, then whatever followed them
  char endTags[kCellEndBytes] = {};  // "</" data name ">" "</" cell name ">"
  std::int64_t idx = 0;
  std::int64_t mergeAcross = 0;
  std::uint8_t length = 0;           // bytes of the two tags; 0: empty slot
  std::uint8_t cellNameLength = 0;   // the cell's name starts right after '<'
  std::uint8_t dataNameAt = 0;       // offset of the Data element's name
  std::uint8_t dataNameLength = 0;
  std::uint8_t endTagsLength = 0;    // 0 when the end tags do not fit
};

struct RowHead {
  char bytes[kHeadBytes] = {};  // the tag, then whatever followed it
  std::uint8_t length = 0;      // bytes of the tag; 0: empty slot
  std::uint8_t nameLength = 0;  // the name starts right after '<'
};

struct TableMemo {
  CellHead cells[kCellHeadSlots] = {};
  RowHead rows[kRowHeadSlots] = {};
};

// The slot for the cell head of `length` bytes at p (kCellHeadMin <= length <= kHeadBytes):
// a mix of its last eight bytes (the Data's Type) and eight from the middle (where the
// cell's attribute values differ).
inline std::size_t cellHeadSlot(const char* p, std::size_t length) {
  std::uint64_t last = 0;
  std::uint64_t middle = 0;
  std::memcpy(&last, p + length - 8, 8);
  std::memcpy(&middle, p + length / 2 - 4, 8);
  const std::uint64_t mixed = (last * 0x9E3779B97F4A7C15ull) ^ (middle * 0xC2B2AE3D27D4EB4Full) ^ length;
  return static_cast<std::size_t>(mixed >> 57) % kCellHeadSlots;
}

// The slot for the row tag of `length` bytes at p (3 <= length <= kHeadBytes).
inline std::size_t rowHeadSlot(const char* p, std::size_t length) {
  const auto at = [p](std::size_t k) { return static_cast<std::size_t>(static_cast<unsigned char>(p[k])); };
  return (length * 7 ^ at(length / 2) ^ at(length - 2) << 1 ^ at(length - 3) << 2) % kRowHeadSlots;
}

}  // namespace langexport
