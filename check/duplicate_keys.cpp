#include "check/duplicate_keys.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "check/repeated_hashes.h"

namespace langexport {

std::uint64_t tableSeed(std::string_view table) {
  std::uint64_t seed = 14695981039346656037ull;
  for (const char c : table) {
    seed ^= static_cast<unsigned char>(c);
    seed *= 1099511628211ull;
  }
  return seed;
}

std::uint64_t keyHash(std::uint64_t tableSeed, std::string_view key) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  // The length goes in first, so that keys differing only in trailing zero bytes differ.
  std::uint64_t hash = (tableSeed ^ key.size()) * kMultiplier;
  std::size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + at, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 32;
  }
  if (at < key.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + at, key.size() - at);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 32;
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  hash ^= hash >> 32;
  return hash != 0 ? hash : 1;  // 0 stands for a row without a key
}

void DuplicateKeys::beginPlace(std::uint64_t table, std::uint32_t firstRowPosition) {
  places_.push_back(Place{rowsAdded(), firstRowPosition});
  table_ = table;
}

void DuplicateKeys::newBlock() {
  // Not cleared: every row is written before it is read.
  blocks_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kBlockRows));
  free_ = kBlockRows;
}

DuplicateKeys::Occurrence DuplicateKeys::occurrenceAt(std::uint64_t index) const {
  // The last place that began at or before the row.
  const auto after = std::upper_bound(places_.begin(), places_.end(), index,
                                      [](std::uint64_t i, const Place& place) { return i < place.firstIndex; });
  const auto place = static_cast<std::size_t>(after - places_.begin()) - 1;
  return Occurrence{static_cast<std::uint32_t>(place),
                    static_cast<std::uint32_t>(places_[place].firstRowPosition + (index - places_[place].firstIndex))};
}

std::vector<DuplicateKeys::Duplicate> DuplicateKeys::duplicates() const {
  std::vector<std::span<const std::uint64_t>> pieces;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    pieces.emplace_back(blocks_[b].get(), b + 1 == blocks_.size() ? kBlockRows - free_ : kBlockRows);
  }
  // Most projects have few repeats or none: only the rows holding one are looked at again.
  const std::vector<std::uint64_t> repeated = repeatedHashes(pieces);
  if (repeated.empty()) return {};
  struct Seen {
    std::uint64_t hash;
    std::uint64_t index;
  };
  std::vector<Seen> involved;
  std::uint64_t index = 0;
  for (const auto piece : pieces) {
    for (const std::uint64_t h : piece) {
      if (h != 0 && std::binary_search(repeated.begin(), repeated.end(), h)) involved.push_back(Seen{h, index});
      ++index;
    }
  }
  // Stable: rows of one hash stay in the order they were added, so the first of a run is the first occurrence.
  std::stable_sort(involved.begin(), involved.end(), [](const Seen& a, const Seen& b) { return a.hash < b.hash; });
  std::vector<std::pair<std::uint64_t, std::uint64_t>> laterAndFirst;
  std::size_t first = 0;
  for (std::size_t k = 1; k < involved.size(); ++k) {
    if (involved[k].hash != involved[first].hash) {
      first = k;
      continue;
    }
    laterAndFirst.emplace_back(involved[k].index, involved[first].index);
  }
  std::sort(laterAndFirst.begin(), laterAndFirst.end());
  std::vector<Duplicate> found;
  found.reserve(laterAndFirst.size());
  for (const auto& [later, firstIndex] : laterAndFirst) {
    found.push_back(Duplicate{occurrenceAt(later), occurrenceAt(firstIndex)});
  }
  return found;
}

}  // namespace langexport
