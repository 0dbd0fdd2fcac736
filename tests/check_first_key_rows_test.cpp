// Telling the duplicate-key candidates apart by their texts, row by row in the order added.
#include "check/first_key_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace langexport {
namespace {

using First = FirstKeyRows::First;

// One call of firstOf with its expected answer; nullopt means the row is the first of its key.
struct Step {
  FirstKeyRows::Row row;
  std::optional<First> first;  // what firstOf answers
};

// The steps run in order against one FirstKeyRows made for `groups` groups, so group numbers in
// the rows stay below that count.
struct Case {
  const char* name;
  std::size_t groups;
  std::vector<Step> steps;
};

// A row of group `group`, table 0, read, at place `place` and Excel row `excelRow`.
FirstKeyRows::Row row(std::uint32_t group, std::string_view key, std::uint32_t place, std::int64_t excelRow) {
  return FirstKeyRows::Row{group, 0, true, key, place, excelRow};
}

FirstKeyRows::Row withTable(FirstKeyRows::Row r, std::uint32_t table) {
  r.table = table;
  return r;
}

// Drops the text and the Excel row but keeps group, table and place. Two unread rows therefore
// look alike whatever key they were made with: "x" and "y" below count as one key, and the answer
// is First{1, 0}, with 0 as the Excel row.
FirstKeyRows::Row unread(FirstKeyRows::Row r) {
  r.read = false;
  r.key = "";
  r.excelRow = 0;
  return r;
}

std::vector<Case> cases() {
  // Static, because row() takes a view of the key and the text must outlive this function. It is
  // 3,145,728 bytes long.
  static const std::string longKey(3u << 20, 'k');
  return {
      {"one key three times: both later rows name the first",
       1,
       {{row(0, "1001", 0, 4), std::nullopt},
        {row(0, "1001", 0, 9), First{0, 4}},
        {row(0, "1001", 2, 5), First{0, 4}}}},
      {"two groups interleaved",
       2,
       {{row(1, "b", 0, 4), std::nullopt},
        {row(0, "a", 0, 5), std::nullopt},
        {row(0, "a", 1, 4), First{0, 5}},
        {row(1, "b", 1, 6), First{0, 4}}}},
      {"hashes that agree for different texts: each text its own key",
       1,
       {{row(0, "1881032", 0, 4), std::nullopt},
        {row(0, "3196457", 0, 5), std::nullopt},
        {row(0, "3196457", 0, 6), First{0, 5}},
        {row(0, "1881032", 0, 7), First{0, 4}}}},
      {"the same text in two tables is two keys",
       1,
       {{row(0, "k", 0, 4), std::nullopt},
        {withTable(row(0, "k", 1, 4), 1), std::nullopt},
        {withTable(row(0, "k", 1, 5), 1), First{1, 4}},
        {row(0, "k", 2, 4), First{0, 4}}}},
      {"rows no longer in their workbook: one key among themselves, none with a read row",
       1,
       {{row(0, "", 0, 4), std::nullopt},
        {unread(row(0, "x", 1, 4)), std::nullopt},
        {unread(row(0, "y", 1, 5)), First{1, 0}},
        {row(0, "", 2, 8), First{0, 4}}}},
      {"a key that differs only after a common beginning, and a longer one",
       1,
       {{row(0, "abc", 0, 4), std::nullopt},
        {row(0, "abd", 0, 5), std::nullopt},
        {row(0, "abcd", 0, 6), std::nullopt},
        {row(0, "abd", 0, 7), First{0, 5}},
        {row(0, "abcd", 0, 8), First{0, 6}}}},
      {"a key longer than a block of kept texts",
       1,
       {{row(0, longKey, 0, 4), std::nullopt},
        {row(0, "k", 0, 5), std::nullopt},
        {row(0, "k", 0, 6), First{0, 5}}}},
  };
}

TEST(FirstKeyRows, EachRowNamesTheFirstRowOfItsKey) {
  for (const Case& c : cases()) {
    FirstKeyRows firsts(c.groups);
    // An answer depends on the rows given before it, so each step calls firstOf exactly once and
    // in order. In the first case the third row still gets First{0, 4}, not the second row's place
    // 0, row 9. A new object per case keeps keys from carrying over.
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      EXPECT_EQ(firsts.firstOf(c.steps[k].row), c.steps[k].first) << c.name << ", row " << k;
    }
  }
}

// Many keys, the texts kept across many blocks: every later row finds its first.
TEST(FirstKeyRows, ManyKeys) {
  constexpr std::uint32_t kKeys = 200000;
  FirstKeyRows firsts(kKeys);
  std::vector<std::string> keys;
  // The list is completed before any row takes a view of a key, since growing the vector can move
  // the strings. The k % 50 tail varies the lengths, from 5 bytes for key 0 to 59 for key 199999.
  for (std::uint32_t k = 0; k < kKeys; ++k) keys.push_back("key_" + std::to_string(k) + std::string(k % 50, 'x'));
  for (std::uint32_t k = 0; k < kKeys; ++k) ASSERT_FALSE(firsts.firstOf(row(k, keys[k], 0, k + 4)).has_value());
  for (std::uint32_t k = 0; k < kKeys; ++k) {
    // The second pass differs from the first in its place, 1 instead of 0, so an answer naming the
    // row itself would not match. The parentheses keep the comma inside First{...} from splitting
    // the macro's arguments.
    ASSERT_EQ(firsts.firstOf(row(k, keys[k], 1, k + 4)), (First{0, k + 4})) << k;
  }
}

}  // namespace
}  // namespace langexport
