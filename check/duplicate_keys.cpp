#include "check/duplicate_keys.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace langexport {
namespace {

bool before(const DuplicateKeys::Occurrence& a, const DuplicateKeys::Occurrence& b) {
  return std::tie(a.place, a.rowPosition) < std::tie(b.place, b.rowPosition);
}

}  // namespace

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

void DuplicateKeys::add(std::uint64_t table, std::string_view key, std::uint32_t place,
                        std::uint32_t rowPosition, std::int64_t excelRow) {
  if (key.empty()) return;
  entries_.push_back(Entry{keyHash(table, key), Occurrence{place, rowPosition, excelRow}});
}

std::vector<DuplicateKeys::Duplicate> DuplicateKeys::duplicates() {
  // Most projects have few duplicates or none: the hashes alone (8 bytes each, sorted in one
  // block) tell which keys repeat, and only their entries are gathered and ordered.
  std::vector<std::uint64_t> hashes;
  hashes.reserve(entries_.size());
  for (const Entry& entry : entries_) hashes.push_back(entry.hash);
  std::sort(hashes.begin(), hashes.end());
  std::vector<std::uint64_t> repeated;
  for (std::size_t k = 1; k < hashes.size(); ++k) {
    if (hashes[k] == hashes[k - 1] && (repeated.empty() || repeated.back() != hashes[k])) repeated.push_back(hashes[k]);
  }
  std::vector<std::uint64_t>().swap(hashes);
  if (repeated.empty()) return {};

  std::vector<Entry> involved;
  for (const Entry& entry : entries_) {
    if (std::binary_search(repeated.begin(), repeated.end(), entry.hash)) involved.push_back(entry);
  }
  std::sort(involved.begin(), involved.end(), [](const Entry& a, const Entry& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    return before(a.at, b.at);
  });
  std::vector<Duplicate> found;
  // Entries of one hash are in order of meeting, so the first is where its run of entries began.
  std::size_t first = 0;
  for (std::size_t k = 1; k < involved.size(); ++k) {
    if (involved[k].hash != involved[first].hash) {
      first = k;
      continue;
    }
    found.push_back(Duplicate{involved[k].at, involved[first].at});
  }
  std::sort(found.begin(), found.end(), [](const Duplicate& a, const Duplicate& b) { return before(a.later, b.later); });
  return found;
}

}  // namespace langexport
