#pragma once
// A decoded sheet's rows and looks as text, for tests and the fuzzers: two decodings of the
// same bytes that must agree (a row's empty last cells kept or dropped, read whole or tag by
// tag) give the same pictures.
#include <cstddef>
#include <sstream>
#include <string>

#include "workbook/row_columns.h"
#include "workbook/sheet_rows.h"
#include "workbook/workbook.h"

namespace langexport::testkit {

// What the readers of a sheet ask of its rows, whether its empty rows and cells were kept or
// not: `position#number[ordinal@column=text+span ...] ...`, every row position through
// RowsInOrder and the cells through RowColumns, each that holds text or spans further columns.
inline std::string positionsPicture(const Sheet& sheet) {
  std::string s;
  RowsInOrder rows(sheet);
  for (std::size_t r = 0; r < rowCount(sheet); ++r) {
    const Row row = rows.at(r);
    s.append(std::to_string(r)).append("#").append(std::to_string(row.number)).append("[");
    for (RowColumns walk(row); walk.next();) {
      const Cell& cell = walk.cell();
      if (cell.value.empty() && cell.mergeAcross <= 0) continue;
      s.append(" ").append(std::to_string(walk.ordinal())).append("@").append(std::to_string(walk.column()));
      s.append("=").append(cell.value).append("+").append(std::to_string(cell.mergeAcross));
    }
    s.append("] ");
  }
  return s;
}

// The cells the sheet's rows hold records for.
inline std::size_t storedCells(const Sheet& sheet) {
  std::size_t cells = 0;
  for (const Row& row : sheet.rows) cells += row.cells().size();
  return cells;
}

// The rows the sheet holds records for.
inline std::size_t storedRows(const Sheet& sheet) { return sheet.rows.size(); }

// A sheet's looks as `r.c:type:format:down` per looked cell, `hidden rows` and `hidden columns`.
inline std::string looksPicture(const Sheet& sheet) {
  static constexpr const char* kTypes[] = {"String", "Number", "DateTime", "Boolean", "Error"};
  std::ostringstream s;
  for (const LookedCell& looked : sheet.looks.cells) {
    s << looked.row << '.' << looked.cell << ':' << kTypes[static_cast<int>(looked.look.type)] << ':'
      << looked.look.numberFormat << ':' << looked.look.mergeDown << (looked.look.formulaWithoutResult ? ":f" : "")
      << (looked.look.numberText == NumberText::DigitsLost   ? ":lost"
          : looked.look.numberText == NumberText::NotAsShown ? ":unlike"
                                                             : "")
      << ' ';
  }
  s << "rows";
  for (const std::size_t row : sheet.looks.hiddenRows) s << ' ' << row;
  s << " columns";
  for (const ColumnSpan& span : sheet.looks.hiddenColumns) s << ' ' << span.first << '+' << span.count;
  s << " merges";
  for (const MergedArea& m : sheet.looks.merges) s << ' ' << m.firstRow << '-' << m.lastRow << ':' << m.firstColumn << '-' << m.lastColumn;
  return s.str();
}

}  // namespace langexport::testkit
