#pragma once
// A decoded sheet's rows and looks as text, for tests and the fuzzers: two decodings of the
// same bytes that must agree (a row's empty last cells kept or dropped, read whole or tag by
// tag) give the same pictures.
#include <cstddef>
#include <sstream>
#include <string>

#include "workbook/row_columns.h"
#include "workbook/workbook.h"

namespace langexport::testkit {

// What the readers of a sheet ask of its rows, whether a row's empty last cells were kept or
// not: `position#number[ordinal@column=text+span ...] ...`, the cells through RowColumns, each
// that holds text or spans further columns.
inline std::string positionsPicture(const Sheet& sheet) {
  std::string s;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    s.append(std::to_string(r)).append("#").append(std::to_string(sheet.rows[r].number)).append("[");
    std::size_t ordinal = 0;
    for (RowColumns walk(sheet.rows[r]); walk.next(); ++ordinal) {
      const Cell& cell = walk.cell();
      if (cell.value.empty() && cell.mergeAcross <= 0) continue;
      s.append(" ").append(std::to_string(ordinal)).append("@").append(std::to_string(walk.column()));
      s.append("=").append(cell.value).append("+").append(std::to_string(cell.mergeAcross));
    }
    s.append("] ");
  }
  return s;
}

// The cells the sheet's rows hold records for.
inline std::size_t storedCells(const Sheet& sheet) {
  std::size_t cells = 0;
  for (const Row& row : sheet.rows) cells += row.cells.size();
  return cells;
}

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
