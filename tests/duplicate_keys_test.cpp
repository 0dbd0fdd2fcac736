#include "check/duplicate_keys.h"
#include "check/repeated_hashes.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

namespace langexport {
namespace {

// "later<-first" for each duplicate, occurrences written as place.row.
std::vector<std::string> pairs(DuplicateKeys& keys) {
  std::vector<std::string> out;
  for (const DuplicateKeys::Duplicate& d : keys.duplicates()) {
    out.push_back(std::to_string(d.later.place) + "." + std::to_string(d.later.rowPosition) + "<-" +
                  std::to_string(d.first.place) + "." + std::to_string(d.first.rowPosition));
  }
  return out;
}

TEST(DuplicateKeys, LaterOccurrencesInOrderEachWithTheFirst) {
  DuplicateKeys keys;
  const std::uint64_t items = tableSeed("item");
  const std::uint64_t skills = tableSeed("skill");
  const auto place = [&](std::uint64_t table, std::uint32_t firstRow, std::vector<std::string> rowKeys) {
    keys.beginPlace(table, firstRow);
    for (const std::string& key : rowKeys) keys.add(key);
  };
  place(items, 3, {"1001", "1002", "", ""});  // empty keys never count
  place(skills, 3, {"1001"});                 // another table: no duplicate
  place(items, 3, {"1001", "1002", "a", "b", "c", "d", "1001"});
  place(items, 3, {});  // a sheet without data rows
  place(items, 10, {"1002"});
  EXPECT_EQ(pairs(keys), (std::vector<std::string>{"2.3<-0.3", "2.4<-0.4", "2.9<-0.3", "4.10<-0.4"}));
}

// Rows are kept in blocks: places and duplicates across their edges.
TEST(DuplicateKeys, RowsAcrossBlocks) {
  DuplicateKeys keys;
  const std::uint64_t items = tableSeed("item");
  keys.beginPlace(items, 3);
  for (int k = 0; k < 20000; ++k) keys.add("key" + std::to_string(k));
  keys.beginPlace(items, 3);
  for (int k = 0; k < 10000; ++k) keys.add("other" + std::to_string(k));
  keys.add("key15000");
  keys.add("key8191");
  EXPECT_EQ(pairs(keys), (std::vector<std::string>{"1.10003<-0.15003", "1.10004<-0.8194"}));
}

TEST(DuplicateKeys, HashTellsKeysAndTablesApart) {
  const std::uint64_t seed = tableSeed("t");
  const std::vector<std::string> keys = {"",  "a", "b", "ab", "ba", std::string(1, '\0'), std::string(2, '\0'),
                                         "12345678", "123456789", "1234567", "道具_1", "道具_2"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keyHash(seed, keys[i]), keyHash(seed, keys[j])) << i << " " << j;
  }
  EXPECT_NE(keyHash(tableSeed("a"), "k"), keyHash(tableSeed("b"), "k"));
  EXPECT_EQ(keyHash(seed, "same"), keyHash(seed, std::string("same")));
}

// The bucketed search against its plain twin: random hashes, repeats (some many times, so
// that a bucket grows past the few it is made for), hashes sharing their top bits, the 0
// that marks a row without a key, and the hashes split into pieces at odd places.
TEST(RepeatedHashes, FindsWhatThePlainSortFinds) {
  std::mt19937_64 random(7);
  const auto check = [](const std::vector<std::uint64_t>& hashes, const char* what) {
    std::vector<std::span<const std::uint64_t>> pieces;
    for (std::size_t at = 0; at < hashes.size();) {
      const std::size_t size = std::min<std::size_t>(hashes.size() - at, 1 + at % 997);
      pieces.emplace_back(hashes.data() + at, size);
      at += size;
    }
    EXPECT_EQ(repeatedHashes(pieces), repeatedHashesPlain(pieces)) << what << " " << hashes.size();
  };
  for (const std::size_t n : {0, 1, 2, 3, 17, 100, 5000, 100000}) {
    std::vector<std::uint64_t> hashes(n);
    for (std::uint64_t& h : hashes) h = random();
    check(hashes, "random");
    for (std::size_t k = 0; k + 1 < n; k += 3) hashes[k + 1] = hashes[k];
    for (std::size_t k = 0; k < n; k += 5) hashes[k] = n > 4 ? hashes[4] : 0;
    check(hashes, "repeats");
    for (std::uint64_t& h : hashes) h = (h & 0xFF) | 0xABCD000000000000ull;
    check(hashes, "one top");
    for (std::size_t k = 0; k < n; k += 2) hashes[k] = 0;
    check(hashes, "rows without a key");
  }
  EXPECT_EQ(repeatedHashes({}), std::vector<std::uint64_t>{});
}

}  // namespace
}  // namespace langexport
