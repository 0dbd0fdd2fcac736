#pragma once
// Ordering the duplicate-key index's entries: a 32-bit piece of a key's hash in the top
// half, the row's number below. The hashes are spread evenly, so a counting sort on the top
// half orders them without a comparison per level (a compare sort of random hashes
// mispredicts about every other branch), and, as it is stable, rows of one hash stay in the
// order given.
#include <cstdint>
#include <span>
#include <vector>

namespace langexport {

// Writes `entries` (given in the order of their row numbers) into `sorted`, ascending;
// `scratch` is the second buffer. Both are resized to entries.size().
void sortByHash(std::span<const std::uint64_t> entries, std::vector<std::uint64_t>& sorted,
                std::vector<std::uint64_t>& scratch);

// The plain twin the tests hold sortByHash to: one compare sort of everything.
void sortByHashPlain(std::span<const std::uint64_t> entries, std::vector<std::uint64_t>& sorted);

}  // namespace langexport
