#pragma once
// Helpers shared by the decoder's tests: a compact picture of a decoded workbook.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "testkit/workbook_xml.h"
#include "workbook/decode_workbook.h"
#include "workbook/row_columns.h"

namespace langexport::testing {

// Sheets as `Name{[cell|cell][...]}` joined by ';'. A cell shows its Value ('~' when empty), then
// `@index` when its index is not 0 and `+merge` when its mergeAcross is not 0.
inline std::string picture(const Workbook& book) {
  std::string s;
  for (const Sheet& sheet : book.sheets) {
    if (!s.empty()) s += ';';
    s += sheet.name;
    s += '{';
    for (const Row& row : sheet.rows) {
      s += '[';
      bool first = true;
      for (const Cell& cell : row.cells) {
        if (!first) s += '|';
        first = false;
        s += cell.value.empty() ? std::string_view("~") : cell.value;
        if (cell.index != 0) {
          s += '@';
          s += std::to_string(cell.index);
        }
        if (cell.mergeAcross != 0) {
          s += '+';
          s += std::to_string(cell.mergeAcross);
        }
      }
      s += ']';
    }
    s += '}';
  }
  return s;
}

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

// The whole content of a test input file (empty when it can't be read).
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Decoded {
  std::string picture;
  std::string error;  // empty on success
};

// The failure's text, empty on success.
inline std::string errorText(std::string_view bytes, const DecodeFailure& failure) {
  return failure.ok() ? std::string() : describeDecodeFailure(bytes, failure);
}

inline Decoded decode(std::string_view bytes, const SheetFilter& keep = {}) {
  Workbook book;
  const DecodeFailure failure = decodeWorkbook(bytes, book, keep);
  return Decoded{picture(book), errorText(bytes, failure)};
}

// A workbook the way Excel starts one, around `body` (the root's content), all on one line
// after the declarations.
inline std::string workbook(std::string_view body) {
  std::string xml;
  testkit::appendWorkbookStart(xml, testkit::kCompactLayout);
  xml += body;
  testkit::appendWorkbookEnd(xml, testkit::kCompactLayout);
  return xml;
}

// One worksheet named S holding one table with `rows`.
inline std::string sheet(std::string_view rows) {
  std::string body;
  testkit::appendWorksheetStart(body, testkit::kCompactLayout, "S");
  testkit::appendTableStart(body, testkit::kCompactLayout, "");
  body += rows;
  testkit::appendTableEnd(body, testkit::kCompactLayout);
  testkit::appendWorksheetEnd(body, testkit::kCompactLayout);
  return workbook(body);
}

}  // namespace langexport::testing
