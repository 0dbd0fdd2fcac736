#include "rules/header_search.h"

#include "rules/sheet_layout.h"
#include "workbook/row_columns.h"
#include "workbook/sheet_rows.h"

namespace langexport {

ColumnPositions findColumns(const Row& header, const SheetMapping& mapping) {
  ColumnPositions p;
  for (RowColumns walk(header); walk.next();) {
    const std::string_view text = walk.cell().value;
    if (p.keyColumn < 0 && text == mapping.keyHeader) p.keyColumn = walk.column();
    if (p.valueColumn < 0 && text == mapping.valueHeader) p.valueColumn = walk.column();
    if (p.keyColumn >= 0 && p.valueColumn >= 0) break;
  }
  return p;
}

ColumnPositions columnsOf(const Sheet& sheet, const SheetMapping& mapping) {
  // A sheet without a header row has no columns to find; it is no failure.
  if (rowCount(sheet) <= kHeaderPosition) return ColumnPositions{};
  return findColumns(rowAt(sheet, kHeaderPosition), mapping);
}

}  // namespace langexport
