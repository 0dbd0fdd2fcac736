#pragma once
// Finding, among the duplicate-key index's entries of one list, those whose hashes agree:
// each entry holds a 32-bit piece of a key's hash in its top half and the row's number
// below. A list holds a few thousand entries, so a table of first rows by hash, small
// enough to stay in the processor's cache, finds the repeats in one pass; no sort.
#include <cstdint>
#include <span>
#include <vector>

namespace langexport {

// The groups of two or more entries whose top halves agree, each group in the order the
// entries are given, the groups in the order of their first entries. `table` is working
// memory, reused from call to call.
std::vector<std::vector<std::uint64_t>> equalHashGroups(std::span<const std::uint64_t> entries,
                                                        std::vector<std::uint32_t>& table);

// The plain twin the tests hold equalHashGroups to: a stable sort by the top half.
std::vector<std::vector<std::uint64_t>> equalHashGroupsPlain(std::span<const std::uint64_t> entries);

}  // namespace langexport
