#pragma once
// Finding keys written more than once into one table, across every worksheet and
// workbook that feeds it. The texts themselves are gone by then (each workbook's bytes
// are dropped when the next is read), so each key is kept as a 64-bit hash of the table
// name and the key as it is written, with where it stood: 24 bytes a data row, in blocks
// that never move or double (and 8 more while the duplicates are sorted out at the end).
// Two different keys share a hash only about once in 2^64.
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace langexport {

class DuplicateKeys {
 public:
  // Notes a key written into the table whose tableSeed is `table` from data row `rowPosition`
  // of the sheet that the caller calls `place` (places must be numbered in the order they are
  // met, from 0). `key` is the text as it is written (line breaks removed); an empty key is
  // never a duplicate.
  void add(std::uint64_t table, std::string_view key, std::uint32_t place, std::uint32_t rowPosition,
           std::int64_t excelRow);

  struct Occurrence {
    std::uint32_t place = 0;
    std::uint32_t rowPosition = 0;
    std::int64_t excelRow = 0;
  };
  struct Duplicate {
    Occurrence later;
    Occurrence first;
  };

  // Every occurrence of a key after its first, in the order they were added, each with the
  // first. Sorts what was added, so call it once, when everything is in.
  std::vector<Duplicate> duplicates();

 private:
  struct Entry {
    std::uint64_t hash;
    Occurrence at;
  };
  std::deque<Entry> entries_;
};

// A table's starting value for keyHash, worked out once per table name.
std::uint64_t tableSeed(std::string_view table);

// The 64-bit hash of a key in a table: eight bytes at a time, multiplied and folded, so that
// it costs a few instructions per key on the check's per-row path.
std::uint64_t keyHash(std::uint64_t tableSeed, std::string_view key);

}  // namespace langexport
