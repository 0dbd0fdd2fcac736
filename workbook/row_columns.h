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
  explicit RowColumns(const Row& row) : cells_(row.cells) {}

  // Steps to the next cell; false once the row has no more.
  bool next() {
    if (ordinal_ == cells_.size()) return false;
    step_ = nextColumn(cells_[ordinal_], static_cast<std::int64_t>(ordinal_), step_.offset);
    cell_ = &cells_[ordinal_];
    ++ordinal_;
    return true;
  }

  const Cell& cell() const { return *cell_; }
  std::int64_t column() const { return step_.column; }

 private:
  std::span<const Cell> cells_;
  const Cell* cell_ = nullptr;
  std::size_t ordinal_ = 0;
  ColumnStep step_;  // offset 0 for the first cell of every row
};

}  // namespace langexport
