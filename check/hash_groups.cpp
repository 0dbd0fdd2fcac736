#include "check/hash_groups.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace langexport {
namespace {

std::uint32_t hashOf(std::uint64_t entry) { return static_cast<std::uint32_t>(entry >> 32); }

}  // namespace

std::vector<std::vector<std::uint64_t>> equalHashGroups(std::span<const std::uint64_t> entries,
                                                        std::vector<std::uint32_t>& table) {
  // At most half full, so that a probe ends within a slot or two. A slot holds the
  // position + 1 of the first entry of its hash; 0 when free.
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, 2 * entries.size()));
  table.assign(size, 0);
  const std::size_t mask = size - 1;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;  // (first's position, repeat's position)
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::uint32_t hash = hashOf(entries[k]);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t held = table[slot];
      if (held == 0) {
        table[slot] = static_cast<std::uint32_t>(k + 1);
        break;
      }
      if (hashOf(entries[held - 1]) == hash) {
        repeats.emplace_back(held - 1, static_cast<std::uint32_t>(k));
        break;
      }
    }
  }
  // Repeats are met in order of their own positions; grouped by their first, they keep it.
  std::stable_sort(repeats.begin(), repeats.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::vector<std::uint64_t>> groups;
  for (std::size_t k = 0; k < repeats.size(); ++k) {
    if (k == 0 || repeats[k].first != repeats[k - 1].first) groups.push_back({entries[repeats[k].first]});
    groups.back().push_back(entries[repeats[k].second]);
  }
  return groups;
}

std::vector<std::vector<std::uint64_t>> equalHashGroupsPlain(std::span<const std::uint64_t> entries) {
  std::vector<std::pair<std::uint64_t, std::size_t>> byHash;  // (entry, position)
  for (std::size_t k = 0; k < entries.size(); ++k) byHash.emplace_back(entries[k], k);
  std::stable_sort(byHash.begin(), byHash.end(),
                   [](const auto& a, const auto& b) { return hashOf(a.first) < hashOf(b.first); });
  std::vector<std::pair<std::size_t, std::vector<std::uint64_t>>> runs;  // (first position, entries)
  for (std::size_t begin = 0; begin < byHash.size();) {
    std::size_t end = begin + 1;
    while (end < byHash.size() && hashOf(byHash[end].first) == hashOf(byHash[begin].first)) ++end;
    if (end - begin > 1) {
      std::vector<std::uint64_t> run;
      for (std::size_t k = begin; k < end; ++k) run.push_back(byHash[k].first);
      runs.emplace_back(byHash[begin].second, std::move(run));
    }
    begin = end;
  }
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::vector<std::uint64_t>> groups;
  for (auto& run : runs) groups.push_back(std::move(run.second));
  return groups;
}

}  // namespace langexport
