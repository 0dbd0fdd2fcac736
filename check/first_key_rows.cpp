/*
 * Finds a key's first row by walking the keys already kept for its hash group. firstOf compares
 * through same; when nothing matches, keyOf copies the text into a block and the new key is linked
 * at the chain's end, while a match stores nothing. A row's group must be below the count given to
 * the constructor, which sizes keys_.
 */
#include "check/first_key_rows.h"

#include <algorithm>
#include <cstring>

namespace langexport {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

FirstKeyRows::FirstKeyRows(std::size_t groups) : keys_(groups) {}

bool FirstKeyRows::same(const Key& key, const Row& row) const {
  // Comparing `read` keeps a row that is gone, whose key is "", apart from a row whose key is
  // really empty.
  return key.table == row.table && key.read == row.read && key.size == row.key.size() &&
         (key.size == 0 || std::memcmp(blocks_[key.block].get() + key.at, row.key.data(), key.size) == 0);
}

FirstKeyRows::Key FirstKeyRows::keyOf(const Row& row) {
  const std::size_t size = row.key.size();
  if (blocks_.empty() || blockRoom_ - blockUsed_ < size) {
    // A key longer than 1 MiB gets a block of its own size; the rest of the previous block stays
    // unused.
    blockRoom_ = std::max(kBlockBytes, size);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockRoom_));
    blockUsed_ = 0;
  }
  Key key;
  key.block = static_cast<std::uint32_t>(blocks_.size() - 1);
  key.at = static_cast<std::uint32_t>(blockUsed_);
  key.size = static_cast<std::uint32_t>(size);
  if (size != 0) std::memcpy(blocks_.back().get() + blockUsed_, row.key.data(), size);
  blockUsed_ += size;
  key.place = row.place;
  key.table = row.table;
  key.noted = true;
  key.read = row.read;
  key.excelRow = row.excelRow;
  return key;
}

std::optional<FirstKeyRows::First> FirstKeyRows::firstOf(const Row& row) {
  if (!keys_[row.group].noted) {
    keys_[row.group] = keyOf(row);
    return std::nullopt;
  }
  // The group's keys in turn; `last` is the last one looked at (0: the group's first, else more_[last - 1]).
  std::size_t last = 0;
  for (const Key* key = &keys_[row.group];; key = &more_[key->next - 1]) {
    if (same(*key, row)) return First{key->place, key->excelRow};
    if (key->next == 0) break;
    last = key->next;
  }
  more_.push_back(keyOf(row));
  // Looked up by position only now, because push_back may have moved more_ and left `key`
  // dangling.
  Key& before = last == 0 ? keys_[row.group] : more_[last - 1];
  before.next = static_cast<std::uint32_t>(more_.size());
  return std::nullopt;
}

}  // namespace langexport
