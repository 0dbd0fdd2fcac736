#pragma once
// The one walk that gives a row's cells their columns, for the header search and the
// data rows alike:
//   for (RowColumns walk(row); walk.next();) use(walk.cell(), walk.column());
// The walk may be left at any cell. It reads `row` only, which must outlive it.
#include <cstddef>
#include <cstdint>

#include "workbook/next_column.h"
#include "workbook/workbook.h"

namespace langexport {

class RowColumns {
 public:
  explicit RowColumns(const Row& row) : next_(row.cellData), end_(row.cellData + row.cellCount) {}

  // Steps to the next cell with a record; false once the row has no more. Cells without one
  // hold no text and span nothing: they only count in the ordinals.
  bool next() {
    if (next_ == end_) return false;
    cell_ = next_++;
    ordinal_ += cell_->droppedBefore;
    step_ = nextColumn(*cell_, ordinal_, step_.offset);
    ++ordinal_;
    return true;
  }

  const Cell& cell() const { return *cell_; }
  std::int64_t column() const { return step_.column; }
  // The cell's ordinal in its row, cells without a record counted.
  std::size_t ordinal() const { return static_cast<std::size_t>(ordinal_ - 1); }

 private:
  const Cell* next_;  // the next cell with a record
  const Cell* end_;
  const Cell* cell_ = nullptr;
  std::int64_t ordinal_ = 0;  // of the cell after this one
  ColumnStep step_;  // offset 0 for the first cell of every row
};

}  // namespace langexport
