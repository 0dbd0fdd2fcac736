#pragma once
// The export of one worksheet through one mapping: find the key and value columns
// by their header texts, print the trace line, write one line per data row.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/mapping_table.h"
#include "export/csv_table.h"
#include "simd/clean_text.h"
#include "workbook/workbook.h"

namespace langexport {

// Column positions of the key (`idx`) and value (`vdx`) columns; -1 when not found.
struct ColumnPositions {
  std::int64_t keyColumn = -1;
  std::int64_t valueColumn = -1;
  bool operator==(const ColumnPositions&) const = default;
};

// Walks the header row; the first cell whose text equals the key (value) header gives its column.
ColumnPositions findColumns(const Row& header, const SheetMapping& a);

// The text with every "\n" and "\r\n" removed; a lone "\r" stays.
std::string cleanValue(std::string_view text);

// Whether cleanValue(text) is empty: the text is nothing but "\n" and "\r\n".
bool cleansToNothing(std::string_view text);

// "workbook sheet keyHeader keyColumn valueHeader valueColumn table\n".
std::string traceLine(std::string_view i, const Sheet& ii, const SheetMapping& a, ColumnPositions p);

// Finds the columns in row 1 (none when the sheet has fewer than two rows), prints
// the trace line on standard error, and appends "key,value\n" for every row from
// row 3 on. Both texts lose their line breaks so that a row stays one line.
void exportSheet(std::string_view i, const Sheet& ii, const SheetMapping& a, CsvTable& table);

}  // namespace langexport
