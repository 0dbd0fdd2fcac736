#pragma once
// Finding keys written more than once into one table, across every worksheet and
// workbook that feeds it. The texts themselves are gone by then (each workbook's bytes
// are dropped when the next is read), so each key is kept as 8 bytes: 40 bits of a hash
// of the table name and the key as it is written (8 choose one of 256 lists, 32 are kept)
// and the row's number among all rows added. Each list is searched for repeats on its own
// at the end, with working memory the size of one list, so the whole index is never copied. Rows whose hashes
// agree are candidates: the caller compares their texts, so no two different keys are ever
// taken for one.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace langexport {

// A table's starting value for tableKeyHash, worked out once per table name.
std::uint64_t tableSeed(std::string_view table);

// The 64-bit hash of a key as it is written, never 0: eight bytes at a time, multiplied and
// folded, so that it costs a few instructions per key on the check's per-row path. Worked
// out once per row and key column, however many tables the column feeds.
std::uint64_t keyHash(std::string_view key);

// keyHash's three parts, for a pass that reads the key for more than its hash: the start
// from the key's length (so that keys differing only in trailing zero bytes differ), one
// step per eight bytes (the last ones zero-filled), and the end, which is never 0.
inline std::uint64_t keyHashStart(std::size_t size) { return (0x243F6A8885A308D3ull ^ size) * 0x9E3779B97F4A7C15ull; }
inline std::uint64_t keyHashStep(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
  return hash ^ (hash >> 32);
}
inline std::uint64_t keyHashEnd(std::uint64_t hash) { return hash != 0 ? hash : 1; }  // 0 stands for no key

// The hash of a key (its keyHash) in a table (its tableSeed).
inline std::uint64_t tableKeyHash(std::uint64_t tableSeed, std::uint64_t keyHash) {
  std::uint64_t hash = (keyHash ^ tableSeed) * 0x9E3779B97F4A7C15ull;
  hash ^= hash >> 32;
  hash *= 0xBF58476D1CE4E5B9ull;
  return hash ^ (hash >> 29);
}

class DuplicateKeys {
 public:
  // Starts the rows of the next place (a mapping read from one sheet; places are numbered
  // from 0 in the order they begin), whose keys go to the table whose tableSeed is `table`
  // and whose first row added is the sheet's row at `firstRowPosition`.
  void beginPlace(std::uint64_t table, std::uint32_t firstRowPosition);

  // Notes the key of the current place's next row by its keyHash (of the key as it is
  // written, line breaks removed), 0 for an empty key, which is never a duplicate and takes
  // no room. Every row from the first is added, so that positions follow.
  void addHashed(std::uint64_t keyHash) {
    if (keyHash != 0) {
      const std::uint64_t hash = tableKeyHash(table_, keyHash);
      List& list = lists_[hash >> 56];
      if (list.used == list.room) grow(list);
      list.chunk[list.used++] = ((hash << 8) & 0xFFFFFFFF00000000ull) | rowsAdded_;
    }
    ++rowsAdded_;
  }

  struct Occurrence {
    std::uint32_t place = 0;
    std::uint32_t rowPosition = 0;  // in the sheet's rows
  };

  // A row whose key shares its 40-bit hash with another row's: by its number among all rows
  // added, and its group (the rows that share the hash, numbered from 0): the same key in the
  // same table, but for about one pair in 2^40.
  struct CandidateRow {
    std::uint32_t row = 0;
    std::uint32_t group = 0;
  };
  struct Candidates {
    std::vector<CandidateRow> rows;  // in the order added: 8 bytes a row
    std::uint32_t groups = 0;
  };
  Candidates candidates() const;

  // Where a row (its number among all rows added) stands.
  Occurrence occurrenceOf(std::uint32_t row) const;

  // Frees the rows' hashes once the candidates are known (the places stay, for occurrenceOf):
  // what comes after needs the memory.
  void dropHashes();

 private:
  struct Place {
    std::uint32_t firstRow;  // its first row's number among all rows added
    std::uint32_t firstRowPosition;
  };
  // One of the 256 lists: chunks taken from the arena, each twice the one before up to a cap.
  struct List {
    std::uint64_t* chunk = nullptr;  // the chunk being filled
    std::size_t used = 0;
    std::size_t room = 0;
  };
  struct FilledChunk {
    std::size_t list;
    const std::uint64_t* entries;
    std::size_t count;
  };

  void grow(List& list);

  std::array<List, 256> lists_;
  // Where chunks come from: large blocks paged in by huge pages where the system has them,
  // handed out front to back and freed together.
  std::vector<std::unique_ptr<std::uint64_t[]>> arena_;
  std::uint64_t* arenaNext_ = nullptr;
  std::size_t arenaLeft_ = 0;
  std::vector<FilledChunk> filled_;  // full chunks of every list, in the order they filled
  std::vector<Place> places_;
  std::uint64_t table_ = 0;      // the current place's table
  std::uint32_t rowsAdded_ = 0;  // a project's data rows fit in 32 bits many times over
};

}  // namespace langexport
