/*
 * Checks how a row's cells get their zero-based columns when a cell may carry a one-based index
 * and a merge count. A small walk feeds the cells to nextColumn in order, and a table of rows
 * compares the columns it gives. Further tests take the numbers to the 32-bit limits.
 */
#include "workbook/next_column.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace langexport {
namespace {

struct Case {
  const char* name;
  std::vector<Cell> cells;
  std::vector<std::int64_t> positions;
};

// Only the offset passes from one cell to the next, so the cells must be taken in row order,
// starting from 0.
std::vector<std::int64_t> walk(const std::vector<Cell>& cells) {
  std::vector<std::int64_t> positions;
  std::int64_t offset = 0;
  for (std::size_t ordinal = 0; ordinal < cells.size(); ++ordinal) {
    ColumnStep step = nextColumn(cells[ordinal], static_cast<std::int64_t>(ordinal), offset);
    positions.push_back(step.column);
    offset = step.offset;
  }
  return positions;
}

// An index of 0 stands for a cell without one: it follows the cell before.
Cell at(std::int32_t index, std::int32_t merge = 0) { return Cell{{}, index, merge}; }

TEST(NextColumn, PositionsAlongARow) {
  const std::vector<Case> cases = {
      {"plain", {at(0), at(0), at(0)}, {0, 1, 2}},
      {"gap", {at(0), at(5), at(0)}, {0, 4, 5}},
      {"index pointing back", {at(3), at(0), at(2), at(0)}, {2, 3, 1, 2}},
      {"negative index ignored", {at(-4), at(0)}, {0, 1}},
      {"first cell index 1", {at(1), at(0)}, {0, 1}},
      {"empty row", {}, {}},
      {"merge moves later cells", {at(0, 1), at(0)}, {0, 2}},
      {"index and merge", {at(3, 2), at(0)}, {2, 5}},
      {"negative merge ignored", {at(0, -3), at(0)}, {0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(walk(c.cells), c.positions) << c.name;
}

TEST(NextColumn, HugeIndexAndMergeAddUpExactly) {
  // A cell's numbers are 32-bit; the walk adds them up in 64 bits.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t m = kMax;
  // The second cell lands on (m - 1) + m + 1 = 2m, the third on 2m + 1, the last on 2m + 1 + m +
  // 1.
  std::vector<std::int64_t> positions = walk({at(kMax, kMax), at(0), at(0, kMax), at(0)});
  EXPECT_EQ(positions[0], m - 1);
  EXPECT_EQ(positions[1], 2 * m);
  EXPECT_EQ(positions[3], 3 * m + 2);
}

TEST(NextColumn, NumbersPast32BitsStandAsTheLargest) {
  // The 1 is widened first, since shifting a 32-bit int by 40 is undefined.
  EXPECT_EQ(clampedColumnNumber(std::int64_t{1} << 40), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(clampedColumnNumber(-(std::int64_t{1} << 40)), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(clampedColumnNumber(16384), 16384);
}

}  // namespace
}  // namespace langexport
