#pragma once
// The header search: which columns of a worksheet hold a mapping's keys and values, found by
// their header texts in the header row. The export and the check look by this one rule.
#include "rules/mapping_table.h"
#include "rules/row_texts.h"
#include "workbook/workbook.h"

namespace langexport {

// Walks the header row; the first cell whose text equals the key (value) header gives its column.
ColumnPositions findColumns(const Row& header, const SheetMapping& mapping);

// findColumns on the sheet's header row; none found when the sheet has no such row.
ColumnPositions columnsOf(const Sheet& sheet, const SheetMapping& mapping);

}  // namespace langexport
