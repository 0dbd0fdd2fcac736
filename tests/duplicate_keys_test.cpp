#include "check/duplicate_keys.h"
#include "check/hash_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace langexport {
namespace {

// Notes a key as the check does: by its hash, 0 for an empty key.
void add(DuplicateKeys& keys, std::string_view key) { keys.addHashed(key.empty() ? 0 : keyHash(key)); }

// Each candidate group as "place.row place.row ...", the groups sorted for comparing; and
// the candidates must come in the order added.
std::vector<std::string> groups(const DuplicateKeys& keys) {
  const DuplicateKeys::Candidates candidates = keys.candidates();
  std::vector<std::string> out(candidates.groups);
  for (std::size_t k = 0; k < candidates.rows.size(); ++k) {
    const DuplicateKeys::CandidateRow& candidate = candidates.rows[k];
    if (k > 0) {
      EXPECT_LT(candidates.rows[k - 1].row, candidate.row);
    }
    const DuplicateKeys::Occurrence at = keys.occurrenceOf(candidate.row);
    std::string& text = out.at(candidate.group);
    if (!text.empty()) text += ' ';
    text += std::to_string(at.place);
    text += '.';
    text += std::to_string(at.rowPosition);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(DuplicateKeys, RowsOfOneKeyInOneTableGroupedInOrder) {
  DuplicateKeys keys;
  const std::uint64_t items = tableSeed("item");
  const std::uint64_t skills = tableSeed("skill");
  const auto place = [&](std::uint64_t table, std::uint32_t firstRow, std::vector<std::string> rowKeys) {
    keys.beginPlace(table, firstRow);
    for (const std::string& key : rowKeys) add(keys, key);
  };
  place(items, 3, {"1001", "1002", "", ""});  // empty keys never count
  place(skills, 3, {"1001"});                 // another table: no duplicate
  place(items, 3, {"1001", "1002", "a", "b", "c", "d", "1001"});
  place(items, 3, {});  // a sheet without data rows
  place(items, 10, {"1002"});
  EXPECT_EQ(groups(keys), (std::vector<std::string>{"0.3 2.3 2.9", "0.4 2.4 4.10"}));
}

// Lists long enough for the counting sort, and a place far into the rows.
TEST(DuplicateKeys, ManyRows) {
  DuplicateKeys keys;
  const std::uint64_t items = tableSeed("item");
  keys.beginPlace(items, 3);
  for (int k = 0; k < 200000; ++k) add(keys, "key" + std::to_string(k));
  keys.beginPlace(items, 3);
  for (int k = 0; k < 10000; ++k) add(keys, "other" + std::to_string(k));
  add(keys, "key150000");
  add(keys, "key8191");
  add(keys, "key150000");
  EXPECT_EQ(groups(keys), (std::vector<std::string>{"0.150003 1.10003 1.10005", "0.8194 1.10004"}));
}

// The check drops the hashes once it has the candidates, and still places their rows.
TEST(DuplicateKeys, RowsArePlacedAfterTheHashesAreDropped) {
  DuplicateKeys keys;
  const std::uint64_t items = tableSeed("item");
  keys.beginPlace(items, 3);
  for (const char* key : {"a", "b", "a"}) add(keys, key);
  keys.beginPlace(items, 7);
  add(keys, "b");
  const DuplicateKeys::Candidates candidates = keys.candidates();
  keys.dropHashes();
  EXPECT_TRUE(keys.candidates().rows.empty());
  ASSERT_EQ(candidates.rows.size(), 4u);
  EXPECT_EQ(candidates.groups, 2u);
  std::vector<std::string> places;
  for (const DuplicateKeys::CandidateRow& candidate : candidates.rows) {
    const DuplicateKeys::Occurrence at = keys.occurrenceOf(candidate.row);
    places.push_back(std::to_string(at.place) + "." + std::to_string(at.rowPosition));
  }
  EXPECT_EQ(places, (std::vector<std::string>{"0.3", "0.4", "0.5", "1.7"}));
  EXPECT_EQ(candidates.rows[0].group, candidates.rows[2].group);
  EXPECT_EQ(candidates.rows[1].group, candidates.rows[3].group);
  EXPECT_NE(candidates.rows[0].group, candidates.rows[1].group);
}

// Two keys whose hashes agree in the 40 bits kept (found by search; the end-to-end test of
// the check relies on them): candidates, for the caller to tell apart by their texts.
TEST(DuplicateKeys, KeysSharingTheKeptHashAreCandidates) {
  const std::uint64_t items = tableSeed("item");
  ASSERT_EQ(tableKeyHash(items, keyHash("1881032")) >> 24, tableKeyHash(items, keyHash("3196457")) >> 24);
  DuplicateKeys keys;
  keys.beginPlace(items, 3);
  add(keys, "1881032");
  add(keys, "3196457");
  EXPECT_EQ(groups(keys), (std::vector<std::string>{"0.3 0.4"}));
}

TEST(DuplicateKeys, HashTellsKeysAndTablesApart) {
  const std::uint64_t seed = tableSeed("t");
  const std::vector<std::string> keys = {"",  "a", "b", "ab", "ba", std::string(1, '\0'), std::string(2, '\0'),
                                         "12345678", "123456789", "1234567", "道具_1", "道具_2"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      EXPECT_NE(tableKeyHash(seed, keyHash(keys[i])), tableKeyHash(seed, keyHash(keys[j]))) << i << " " << j;
    }
  }
  EXPECT_NE(tableKeyHash(tableSeed("a"), keyHash("k")), tableKeyHash(tableSeed("b"), keyHash("k")));
  EXPECT_EQ(keyHash("same"), keyHash(std::string("same")));
  EXPECT_NE(keyHash(""), 0u);  // 0 stands for no key
}

// The one-pass search against its plain twin: random hashes (where agreeing ones are rare),
// hashes from a small set (long groups, a crowded table), groups interleaved, and sizes
// around the table's smallest.
TEST(HashGroups, FindsWhatThePlainSortFinds) {
  std::mt19937_64 random(7);
  std::vector<std::uint32_t> table;
  for (const std::size_t n : {0, 1, 2, 7, 8, 9, 100, 5000, 100000}) {
    for (const std::uint64_t distinct : {std::uint64_t{1} << 32, std::uint64_t{n / 3 + 1}, std::uint64_t{3}}) {
      std::vector<std::uint64_t> entries;
      for (std::size_t row = 0; row < n; ++row) entries.push_back(((random() % distinct) << 32) | row);
      EXPECT_EQ(equalHashGroups(entries, table), equalHashGroupsPlain(entries)) << n << " from " << distinct;
    }
  }
}

}  // namespace
}  // namespace langexport
