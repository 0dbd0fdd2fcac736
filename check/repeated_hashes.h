#pragma once
// Which 64-bit hashes of the duplicate-key index occur more than once. The hashes are
// spread evenly, so one counting pass on their top bits puts them in buckets of a few each,
// and only a bucket needs ordering: no compare sort over the whole index (which mispredicts
// about every other branch on random hashes) and one more copy of it, not two.
#include <cstdint>
#include <span>
#include <vector>

namespace langexport {

// The hashes found at least twice among `pieces` (together, as one sequence), ascending,
// each once. A hash of 0 marks a row without a key and is never counted.
std::vector<std::uint64_t> repeatedHashes(const std::vector<std::span<const std::uint64_t>>& pieces);

// The plain twin the tests hold repeatedHashes to: one sort of everything.
std::vector<std::uint64_t> repeatedHashesPlain(const std::vector<std::span<const std::uint64_t>>& pieces);

}  // namespace langexport
