#pragma once
// A sheet's rows by position, the one way to read them: rows that cost no record (see
// Sheet::rows) read as rows without cells, numbered as they were saved.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "workbook/workbook.h"

namespace langexport {

// Row positions of the sheet, those without a record included.
inline std::size_t rowCount(const Sheet& sheet) { return sheet.rowCount; }

// The row at `position` (below rowCount) when `kept` is the first record at or after it
// (sheet.rows.end() when none): that record, or a row without cells numbered on from the
// record before, since a row without a record stands one below the row before it.
inline Row rowFromRecords(const Sheet& sheet, std::vector<Row>::const_iterator kept, std::size_t position) {
  if (kept != sheet.rows.end() && kept->position == position) return *kept;
  Row empty;
  empty.position = position;
  if (kept == sheet.rows.begin()) {
    empty.number = static_cast<std::int32_t>(position + 1);
  } else {
    const Row& before = *(kept - 1);
    empty.number = static_cast<std::int32_t>(before.number + static_cast<std::int64_t>(position - before.position));
  }
  return empty;
}

// The first record at or after `position`.
inline std::vector<Row>::const_iterator recordFrom(const Sheet& sheet, std::size_t position) {
  return std::lower_bound(sheet.rows.begin(), sheet.rows.end(), position,
                          [](const Row& row, std::size_t p) { return row.position < p; });
}

// The row at `position` (below rowCount); a search among the records.
inline Row rowAt(const Sheet& sheet, std::size_t position) {
  return rowFromRecords(sheet, recordFrom(sheet, position), position);
}

// Rows asked for mostly in ascending positions, each found from where the last one was (one
// further back is searched for):
//   RowsInOrder rows(sheet); for (p = first; p < rowCount(sheet); ++p) use(rows.at(p));
// Reads `sheet`, which must outlive it.
class RowsInOrder {
 public:
  explicit RowsInOrder(const Sheet& sheet) : sheet_(sheet), kept_(sheet.rows.begin()) {}

  Row at(std::size_t position) {
    if (kept_ != sheet_.rows.begin() && (kept_ - 1)->position >= position) kept_ = recordFrom(sheet_, position);
    while (kept_ != sheet_.rows.end() && kept_->position < position) ++kept_;
    return rowFromRecords(sheet_, kept_, position);
  }

 private:
  const Sheet& sheet_;
  std::vector<Row>::const_iterator kept_;
};

}  // namespace langexport
