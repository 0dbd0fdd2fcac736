/*
 * Finds the rows whose keys may repeat, from hashes alone, so its results are candidates and the
 * keys themselves still have to be compared. Rows are numbered across all places in the order
 * added, and beginPlace notes where each place starts. Entries go into separate lists whose chunks
 * are cut from large arenas by grow. candidates groups equal hashes list by list, after which
 * dropHashes can free the entries, while occurrenceOf still turns a row number back into its place
 * and position.
 */
#include "check/duplicate_keys.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "check/hash_groups.h"
#include "platform/huge_pages.h"

namespace langexport {

std::uint64_t tableSeed(std::string_view table) {
  std::uint64_t seed = 14695981039346656037ull;
  for (const char c : table) {
    // Without the cast, a byte of 0x80 or more could be sign-extended and flip all the upper bits
    // of the seed.
    seed ^= static_cast<unsigned char>(c);
    seed *= 1099511628211ull;
  }
  return seed;
}

std::uint64_t keyHash(std::string_view key) {
  // The length goes in first, because the last word is padded with zeros: "ab" and "ab" followed
  // by a zero byte give the same word and differ only here. A key of 11 bytes takes one full step
  // and one for its last 3 bytes.
  std::uint64_t hash = keyHashStart(key.size());
  std::size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + at, 8);
    hash = keyHashStep(hash, word);
  }
  if (at < key.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + at, key.size() - at);
    hash = keyHashStep(hash, word);
  }
  return keyHashEnd(hash);
}

void DuplicateKeys::beginPlace(std::uint64_t table, std::uint32_t firstRowPosition) {
  places_.push_back(Place{rowsAdded_, firstRowPosition});
  table_ = table;
}

void DuplicateKeys::grow(List& list) {
  constexpr std::size_t kFirstChunk = 64;
  constexpr std::size_t kLargestChunk = 8192;
  constexpr std::size_t kArenaEntries = std::size_t{1} << 19;  // 4 MiB
  constexpr std::size_t kHugePageEntries = std::size_t{1} << 18;  // 2 MiB
  // The list's number comes from its address, so `list` must be an element of lists_. The full
  // chunk stays where it is and only its pointer and count are noted.
  if (list.chunk != nullptr) filled_.push_back(FilledChunk{static_cast<std::size_t>(&list - lists_.data()), list.chunk, list.used});
  // Chunks double from 64 entries to 8192 and then stay at that size, so short lists take little
  // room.
  const std::size_t room = list.room == 0 ? kFirstChunk : std::min(2 * list.room, kLargestChunk);
  if (arenaLeft_ < room) {
    // Not cleared: every entry is written before it is read. Started at a huge page's
    // boundary, so that all of it can be paged in by huge pages.
    arena_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kArenaEntries + kHugePageEntries));
    const auto start = reinterpret_cast<std::uintptr_t>(arena_.back().get());
    constexpr std::uintptr_t kAlign = kHugePageEntries * sizeof(std::uint64_t);
    // Rounds the start up to the next 2 MiB boundary: a block at 3 MiB starts at 4 MiB, skipping
    // 131072 entries. The skip is always under 2 MiB, so the extra kHugePageEntries cover it.
    arenaNext_ = arena_.back().get() + (((start + kAlign - 1) & ~(kAlign - 1)) - start) / sizeof(std::uint64_t);
    adviseHugePages(arenaNext_, kArenaEntries * sizeof(std::uint64_t));
    arenaLeft_ = kArenaEntries;
  }
  list.chunk = arenaNext_;
  arenaNext_ += room;
  arenaLeft_ -= room;
  list.used = 0;
  list.room = room;
}

DuplicateKeys::Occurrence DuplicateKeys::occurrenceOf(std::uint32_t row) const {
  // The last place that began at or before the row (a place without rows begins where the next does).
  const auto after = std::upper_bound(places_.begin(), places_.end(), row,
                                      [](std::uint32_t r, const Place& place) { return r < place.firstRow; });
  // With places starting at rows 0, 5 and 5, row 7 falls in the third, 2 rows past its first
  // position, and row 4 in the first. The row must be one that was added, or there may be no place
  // before it.
  const auto place = static_cast<std::size_t>(after - places_.begin()) - 1;
  return Occurrence{static_cast<std::uint32_t>(place), places_[place].firstRowPosition + (row - places_[place].firstRow)};
}

DuplicateKeys::Candidates DuplicateKeys::candidates() const {
  std::vector<std::vector<std::span<const std::uint64_t>>> chunksOf(lists_.size());
  // Filled chunks come in the order they were filled and the open chunk is added last, which keeps
  // each list in the order added.
  for (const FilledChunk& chunk : filled_) chunksOf[chunk.list].emplace_back(chunk.entries, chunk.count);
  Candidates found;
  std::vector<std::uint64_t> entries;
  std::vector<std::uint32_t> table;
  for (std::size_t list = 0; list < lists_.size(); ++list) {
    entries.clear();
    for (const auto chunk : chunksOf[list]) entries.insert(entries.end(), chunk.begin(), chunk.end());
    const List& open = lists_[list];
    if (open.chunk != nullptr) entries.insert(entries.end(), open.chunk, open.chunk + open.used);
    if (entries.size() < 2) continue;
    for (const std::vector<std::uint64_t>& same : equalHashGroups(entries, table)) {
      for (const std::uint64_t entry : same) {
        // The low 32 bits of an entry are its row number. Group numbers run on from one list to
        // the next, so they are unique over the whole result.
        found.rows.push_back(CandidateRow{static_cast<std::uint32_t>(entry), found.groups});
      }
      ++found.groups;
    }
  }
  // Each list is in the order added; together, they are put in that order again.
  std::sort(found.rows.begin(), found.rows.end(),
            [](const CandidateRow& a, const CandidateRow& b) { return a.row < b.row; });
  return found;
}

// Resets the lists along with the arenas, as their chunk pointers would otherwise point into freed
// memory. places_ is kept for occurrenceOf.
void DuplicateKeys::dropHashes() {
  lists_ = {};
  arena_.clear();
  arena_.shrink_to_fit();
  arenaNext_ = nullptr;
  arenaLeft_ = 0;
  filled_.clear();
  filled_.shrink_to_fit();
}

}  // namespace langexport
