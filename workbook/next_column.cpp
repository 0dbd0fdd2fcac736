#include "workbook/next_column.h"

#include <limits>

namespace langexport {
namespace {

// Index and MergeAcross come from the file and may be as large as 64 bits allow;
// sums are clamped instead of overflowing, which no real sheet can tell apart.
std::int64_t clampedAdd(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (b > 0 && a > kMax - b) return kMax;
  if (b < 0 && a < kMin - b) return kMin;
  return a + b;
}

}  // namespace

ColumnStep nextColumn(const Cell& cell, std::int64_t i2, std::int64_t offset) {
  ColumnStep step{clampedAdd(i2, offset), offset};
  // A zero or negative Index is not a column number, so the running count stands.
  if (cell.Idx > 0) {
    step.newIdx = cell.Idx - 1;
    step.offset = clampedAdd(cell.Idx - 1, -i2);
  }
  // Excel writes no Index after a merged cell; the span itself moves later cells on.
  if (cell.MergeAcross > 0) step.offset = clampedAdd(step.offset, cell.MergeAcross);
  return step;
}

}  // namespace langexport
