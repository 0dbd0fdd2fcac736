#pragma once
// The duplicate-key index's candidate rows told apart by their texts, as they are read again
// workbook by workbook: for each row, the first row met before it with the same key (the
// same hash group, table, and key as written), so that a hash collision never becomes a
// finding. Only the first row of each key is kept (its text, place and Excel row: about 32
// bytes and the key's length), so that the rows can be reported as they are read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace langexport {

class FirstKeyRows {
 public:
  // `groups`: how many hash groups the candidates fall into (numbered from 0).
  explicit FirstKeyRows(std::size_t groups);

  // One candidate row, read again.
  struct Row {
    std::uint32_t group = 0;  // its hash group
    std::uint32_t table = 0;  // its table, numbered by the caller: one number per table name
    bool read = false;        // false when its workbook no longer holds the row; its key is then ""
    std::string_view key;     // as written (line breaks removed)
    std::uint32_t place = 0;  // where its key comes from, for the caller
    std::int64_t excelRow = 0;
  };
  struct First {
    std::uint32_t place = 0;
    std::int64_t excelRow = 0;
    bool operator==(const First&) const = default;
  };

  // The first row given before `row` with its key, or nothing when there is none: `row` is
  // then noted as its key's first. Rows are given in the order they were added to the index.
  std::optional<First> firstOf(const Row& row);

 private:
  // A key's first row. The group's first key is kept at the group's place in keys_; a
  // group's other keys (hashes that agree for different texts or tables) in more_.
  struct Key {
    std::int64_t excelRow = 0;
    std::uint32_t block = 0;  // its text: blocks_[block], from `at`, `size` bytes
    std::uint32_t at = 0;
    std::uint32_t size = 0;
    std::uint32_t place = 0;
    std::uint32_t table = 0;
    std::uint32_t next = 0;  // the group's next key: more_[next - 1]; 0 for none
    bool noted = false;      // false while the group has no key yet
    bool read = false;
  };

  bool same(const Key& key, const Row& row) const;
  Key keyOf(const Row& row);

  std::vector<Key> keys_;
  std::vector<Key> more_;
  // The texts of the first rows, in blocks that never move, so that kept texts are never copied again.
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockRoom_ = 0;
};

}  // namespace langexport
