#include "check/duplicate_keys.h"

#include <algorithm>
#include <cstring>

#include "check/hash_order.h"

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
  return hash ^ (hash >> 32);
}

void DuplicateKeys::beginPlace(std::uint64_t table, std::uint32_t firstRowPosition) {
  places_.push_back(Place{rowsAdded_, firstRowPosition});
  table_ = table;
}

DuplicateKeys::Occurrence DuplicateKeys::occurrenceOf(std::uint32_t row) const {
  // The last place that began at or before the row (a place without rows begins where the next does).
  const auto after = std::upper_bound(places_.begin(), places_.end(), row,
                                      [](std::uint32_t r, const Place& place) { return r < place.firstRow; });
  const auto place = static_cast<std::size_t>(after - places_.begin()) - 1;
  return Occurrence{static_cast<std::uint32_t>(place), places_[place].firstRowPosition + (row - places_[place].firstRow)};
}

std::vector<std::vector<DuplicateKeys::Occurrence>> DuplicateKeys::candidates() const {
  std::vector<std::vector<Occurrence>> groups;
  std::vector<std::uint64_t> sorted;
  std::vector<std::uint64_t> scratch;
  constexpr std::uint64_t kHashPart = 0xFFFFFFFF00000000ull;
  for (const std::vector<std::uint64_t>& list : lists_) {
    if (list.size() < 2) continue;
    sortByHash(list, sorted, scratch);
    for (std::size_t begin = 0; begin < sorted.size();) {
      std::size_t end = begin + 1;
      while (end < sorted.size() && (sorted[end] & kHashPart) == (sorted[begin] & kHashPart)) ++end;
      if (end - begin > 1) {
        std::vector<Occurrence>& group = groups.emplace_back();
        for (std::size_t k = begin; k < end; ++k) group.push_back(occurrenceOf(static_cast<std::uint32_t>(sorted[k])));
      }
      begin = end;
    }
  }
  return groups;
}

}  // namespace langexport
