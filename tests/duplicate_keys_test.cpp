#include "check/duplicate_keys.h"

#include <gtest/gtest.h>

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
  keys.add(items, "1001", 0, 3, 4);
  keys.add(items, "1002", 0, 4, 5);
  keys.add(skills, "1001", 1, 3, 4);  // another table: no duplicate
  keys.add(items, "", 0, 5, 6);       // empty keys never count
  keys.add(items, "", 0, 6, 7);
  keys.add(items, "1001", 2, 3, 4);
  keys.add(items, "1002", 2, 4, 5);
  keys.add(items, "1001", 2, 9, 10);
  EXPECT_EQ(pairs(keys), (std::vector<std::string>{"2.3<-0.3", "2.4<-0.4", "2.9<-0.3"}));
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

}  // namespace
}  // namespace langexport
