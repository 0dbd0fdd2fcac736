// Table names of the mapping rows that name one file: which row is reported with which.
#include "check/table_clashes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace langexport {
namespace {

std::vector<std::string_view> views(const std::vector<std::string>& names) {
  return std::vector<std::string_view>(names.begin(), names.end());
}

struct Case {
  const char* name;
  std::vector<std::string> tables;
  std::vector<TableNameClash> clashes;
};

std::vector<Case> cases() {
  return {
      {"no clash", {"item", "skill", "item"}, {}},
      {"case, a trailing dot and a trailing space", {"item", "Item", "item.", "item "}, {{1, 0}, {2, 0}, {3, 0}}},
      {"a name repeated reports the next earlier spelling each time",
       {"a", "A", "A", "A", "a"},
       {{1, 0}, {4, 1}}},
      {"three spellings: each later row with the first one not yet reported with it",
       {"x", "X", "x.", "X", "x.", "X"},
       {{1, 0}, {2, 0}, {3, 2}, {4, 1}}},
      {"separators and \".\" steps", {"ui/a", "UI\\a", "ui/./a", "ui//a"}, {{1, 0}, {2, 0}, {3, 0}}},
      {"names outside the folder name no table", {"../a", "A", "a", "/a", "..\\A"}, {{2, 1}}},
      {"forms apart", {"a", "b", "B", "A", "a"}, {{2, 1}, {3, 0}, {4, 3}}},
      {"empty names", {"", "", ".", " "}, {{2, 0}, {3, 0}}},
  };
}

TEST(TableNameClashes, EachRowWithTheEarlierRowItClashesWith) {
  for (const Case& c : cases()) {
    EXPECT_EQ(tableNameClashes(views(c.tables)), c.clashes) << c.name;
    EXPECT_EQ(tableNameClashesPlain(views(c.tables)), c.clashes) << c.name;
  }
}

// Random rows from a few spellings of a few names: the quick search finds what looking at
// every earlier row finds.
TEST(TableNameClashes, MatchesThePlainTwin) {
  const std::vector<std::string> spellings = {"a", "A", "a.", "a ", "b", "B", "sub/c", "SUB\\c", "sub/C.", "../a", "d"};
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> tables(random() % 40);
    for (std::string& table : tables) table = spellings[random() % spellings.size()];
    ASSERT_EQ(tableNameClashes(views(tables)), tableNameClashesPlain(views(tables))) << round;
  }
}

// A mapping workbook of 40,000 rows: pairs of names that differ only in case, every pair
// twice, and names that clash with none. Checked for its results.
TEST(TableNameClashes, ManyRows) {
  std::vector<std::string> tables;
  std::vector<TableNameClash> expected;
  constexpr std::size_t kPairs = 10000;
  for (std::size_t k = 0; k < kPairs; ++k) {
    const std::size_t at = tables.size();
    const std::string number = std::to_string(k);
    tables.push_back("t" + number);
    tables.push_back("T" + number);
    tables.push_back("only" + number);
    tables.push_back("T" + number);
    expected.push_back({at + 1, at});
  }
  EXPECT_EQ(tableNameClashes(views(tables)), expected);
}

}  // namespace
}  // namespace langexport
