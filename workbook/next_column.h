#pragma once
// The column of a cell within its row, from the cell's ordinal, its Index and the
// columns that earlier cells of the row skipped or spanned.
#include <cstdint>
#include <limits>

#include "workbook/workbook.h"

namespace langexport {

struct ColumnStep {
  std::int64_t column = 0;  // 0-based column of this cell
  std::int64_t offset = 0;  // carry to the next cell of the same row
};

// Index and MergeAcross come from the file and may be as large as 64 bits allow;
// sums are clamped instead of overflowing, which no real sheet can tell apart.
inline std::int64_t clampedAdd(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (b > 0 && a > kMax - b) return kMax;
  if (b < 0 && a < kMin - b) return kMin;
  return a + b;
}

// Walk a row with ordinal = 0, 1, 2, ... and offset starting at 0 for every row.
// Inline: the export runs it for every cell it passes.
inline ColumnStep nextColumn(const Cell& cell, std::int64_t ordinal, std::int64_t offset) {
  ColumnStep step{clampedAdd(ordinal, offset), offset};
  // A zero or negative Index is not a column number, so the running count stands.
  if (cell.index > 0) {
    step.column = cell.index - 1;
    step.offset = clampedAdd(cell.index - 1, -ordinal);
  }
  // Excel writes no Index after a merged cell; the span itself moves later cells on.
  if (cell.mergeAcross > 0) step.offset = clampedAdd(step.offset, cell.mergeAcross);
  return step;
}

}  // namespace langexport
