/*
 * Checks the walk that gives each cell of a row its zero-based column, from one-based explicit
 * indexes and merged widths. A helper collects the walk's columns for comparison.
 */
#include "workbook/row_columns.h"

#include <gtest/gtest.h>

#include <vector>

namespace langexport {
namespace {

// Columns of every cell of a row, from the walk.
std::vector<std::int64_t> columns(const std::vector<Cell>& cells) {
  const Sheet sheet = makeSheet("s", {cells});
  std::vector<std::int64_t> out;
  // next() comes before the first column(), and its false ends the loop.
  for (RowColumns walk(sheet.rows[0]); walk.next();) out.push_back(walk.column());
  return out;
}

Cell at(std::int32_t index, std::int32_t mergeAcross = 0) { return Cell{"", index, mergeAcross}; }

TEST(RowColumns, GivesEachCellItsColumn) {
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    std::vector<std::int64_t> expected;
  };
  // For indexes 3, 0, 2, 0 the columns are 2, 3, 1, 2: zero or less means the next column, and an
  // index may go back.
  const std::vector<Case> cases = {
      {"empty row", {}, {}},
      {"in order", {at(0), at(0), at(0)}, {0, 1, 2}},
      {"gap", {at(0), at(5), at(0)}, {0, 4, 5}},
      {"index back", {at(3), at(0), at(2), at(0)}, {2, 3, 1, 2}},
      {"negative index ignored", {at(-4), at(0)}, {0, 1}},
      {"first index 1", {at(1), at(0)}, {0, 1}},
      {"merged cell moves the next", {at(0, 2), at(0)}, {0, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(columns(c.cells), c.expected) << c.name;
}

TEST(RowColumns, EachRowStartsAfresh) {
  const Sheet sheet = makeSheet("s", {{at(4), at(0)}, {at(0)}});
  RowColumns second(sheet.rows[1]);
  ASSERT_TRUE(second.next());
  EXPECT_EQ(second.column(), 0);
  // Compares addresses: cell() must refer to the sheet's own cell.
  EXPECT_EQ(&second.cell(), &sheet.rows[1].cells()[0]);
  EXPECT_FALSE(second.next());
}

}  // namespace
}  // namespace langexport
