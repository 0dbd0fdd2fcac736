#pragma once
// The export of one worksheet through one mapping: find the key and value columns
// by their header texts, then write one line per data row. Worksheet layout, rows
// counted in the order saved from 0: row 1 holds the headers, rows 3 and on the data.
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/mapping_table.h"
#include "export/csv_table.h"
#include "rules/header_search.h"
#include "rules/row_texts.h"
#include "simd/clean_text.h"
#include "workbook/workbook.h"

namespace langexport {

// The trace line the run prints for a mapping:
// "workbook sheet keyHeader keyColumn valueHeader valueColumn table\n".
std::string traceLine(std::string_view workbookName, const Sheet& sheet, const SheetMapping& mapping,
                      ColumnPositions p);

// Appends "key,value\n" for every data row to the table when it is open, and returns how
// many lines that was. Both texts lose their line breaks so that a row stays one line; a row
// whose key and value are both empty then writes no line.
std::size_t exportRows(const Sheet& sheet, ColumnPositions p, CsvTable& table);

}  // namespace langexport
