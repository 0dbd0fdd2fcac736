#pragma once
// Which cells of a data row give its key and value: the one rule for the export and
// for checking what it would write. Inline, as it runs for every data row.
#include <cstdint>
#include <string_view>

#include "workbook/row_columns.h"
#include "workbook/workbook.h"

namespace langexport {

// Columns of the key and value texts; -1 when not found.
struct ColumnPositions {
  std::int64_t keyColumn = -1;
  std::int64_t valueColumn = -1;
  bool operator==(const ColumnPositions&) const = default;
};

// Whether the text is nothing but "\n" and "\r\n", so that nothing stays once line breaks go.
bool cleansToNothing(std::string_view text);

// The key and value texts of a data row, before their line breaks are removed. A later cell
// at the same column replaces an earlier one until the walk stops: once the key shows and
// the value shows or its column is passed. Views into the row's cells.
struct RowTexts {
  std::string_view key;
  std::string_view value;
};

inline RowTexts rowTexts(const Row& row, ColumnPositions p) {
  RowTexts texts;
  bool keyShown = false;
  bool valueShown = false;
  for (RowColumns walk(row); walk.next();) {
    const std::int64_t column = walk.column();
    if (column == p.keyColumn) {
      texts.key = walk.cell().value;
      keyShown = !cleansToNothing(texts.key);
    }
    if (column == p.valueColumn) {
      texts.value = walk.cell().value;
      valueShown = !cleansToNothing(texts.value);
    }
    if (keyShown && (valueShown || column > p.valueColumn)) break;
  }
  return texts;
}

}  // namespace langexport
