#pragma once
// Finding keys written more than once into one table, across every worksheet and
// workbook that feeds it. The texts themselves are gone by then (each workbook's bytes
// are dropped when the next is read), so each data row's key is kept as a 64-bit hash of
// the table name and the key as it is written: 8 bytes a data row, in blocks that never
// move or double, and 8 more while the repeats are sought at the end. Where a row stood
// follows from its position among the rows added. Two different keys share a hash only
// about once in 2^64.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace langexport {

// A table's starting value for keyHash, worked out once per table name.
std::uint64_t tableSeed(std::string_view table);

// The 64-bit hash of a key in a table, never 0: eight bytes at a time, multiplied and
// folded, so that it costs a few instructions per key on the check's per-row path.
std::uint64_t keyHash(std::uint64_t tableSeed, std::string_view key);

class DuplicateKeys {
 public:
  // Starts the rows of the next place (a mapping read from one sheet; places are numbered
  // from 0 in the order they begin), whose keys go to the table whose tableSeed is `table`
  // and whose first row added is the sheet's row at `firstRowPosition`.
  void beginPlace(std::uint64_t table, std::uint32_t firstRowPosition);

  // Notes the key of the current place's next row, as it is written (line breaks removed).
  // Every row from the first is added, so that positions follow; an empty key is never a
  // duplicate.
  void add(std::string_view key) {
    if (free_ == 0) newBlock();
    blocks_.back()[kBlockRows - free_] = key.empty() ? 0 : keyHash(table_, key);
    --free_;
  }

  struct Occurrence {
    std::uint32_t place = 0;
    std::uint32_t rowPosition = 0;  // in the sheet's rows
  };
  struct Duplicate {
    Occurrence later;
    Occurrence first;
  };

  // Every occurrence of a key after its first, in the order they were added, each with the
  // first. Call it once, when everything is in.
  std::vector<Duplicate> duplicates() const;

 private:
  static constexpr std::size_t kBlockRows = 8192;

  struct Place {
    std::uint64_t firstIndex;  // of its first row among all rows added
    std::uint32_t firstRowPosition;
  };

  void newBlock();
  std::uint64_t rowsAdded() const { return blocks_.size() * kBlockRows - free_; }
  Occurrence occurrenceAt(std::uint64_t index) const;

  std::vector<std::unique_ptr<std::uint64_t[]>> blocks_;
  std::size_t free_ = 0;  // rows still unused in the last block
  std::vector<Place> places_;
  std::uint64_t table_ = 0;  // the current place's table
};

}  // namespace langexport
