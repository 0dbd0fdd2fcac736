#include "check/duplicate_keys.h"

#include <algorithm>
#include <tuple>

namespace langexport {
namespace {

bool before(const DuplicateKeys::Occurrence& a, const DuplicateKeys::Occurrence& b) {
  return std::tie(a.place, a.rowPosition) < std::tie(b.place, b.rowPosition);
}

}  // namespace

std::uint64_t keyHash(std::string_view table, std::string_view key) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (const char c : table) mix(static_cast<unsigned char>(c));
  // A table name cannot hold a NUL byte (XML forbids it), so "a" + "bc" and "ab" + "c" differ.
  mix(0);
  for (const char c : key) mix(static_cast<unsigned char>(c));
  // FNV's low bits mix poorly; fold the high half in so that the whole word spreads.
  return hash ^ (hash >> 29);
}

void DuplicateKeys::add(std::string_view table, std::string_view key, std::uint32_t place,
                        std::uint32_t rowPosition, std::int64_t excelRow) {
  if (key.empty()) return;
  entries_.push_back(Entry{keyHash(table, key), Occurrence{place, rowPosition, excelRow}});
}

std::vector<DuplicateKeys::Duplicate> DuplicateKeys::duplicates() {
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    return before(a.at, b.at);
  });
  std::vector<Duplicate> found;
  // Entries of one hash are in order of meeting, so the first is where its run of entries began.
  std::size_t first = 0;
  for (std::size_t k = 1; k < entries_.size(); ++k) {
    if (entries_[k].hash != entries_[first].hash) {
      first = k;
      continue;
    }
    found.push_back(Duplicate{entries_[k].at, entries_[first].at});
  }
  std::sort(found.begin(), found.end(), [](const Duplicate& a, const Duplicate& b) { return before(a.later, b.later); });
  return found;
}

}  // namespace langexport
