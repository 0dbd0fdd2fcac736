#pragma once
// The column of a cell within its row, from the cell's ordinal, its Index and the
// columns that earlier cells of the row skipped or spanned.
#include <cstdint>

#include "workbook/workbook.h"

namespace langexport {

struct ColumnStep {
  std::int64_t newIdx = 0;  // 0-based column of this cell
  std::int64_t offset = 0;  // carry to the next cell of the same row
};

// Walk a row with i2 = 0, 1, 2, ... and offset starting at 0 for every row.
ColumnStep nextColumn(const Cell& cell, std::int64_t i2, std::int64_t offset);

}  // namespace langexport
