// The mapping workbook's findings: what the run reports of it, and what it passes over.
#include <set>
#include <utility>

#include "check/check_pass.h"
#include "workbook/file_format.h"
#include "config/paths.h"
#include "export/table_path.h"
#include "platform/files.h"
#include "project/load_project.h"
#include "workbook/decode_workbook.h"

namespace langexport {
namespace {

// What a table name comes to as a file where names ignore case and "." steps, and where
// Windows drops trailing dots and spaces: two names with the same form name one file.
std::string tableFileForm(std::string_view table) {
  std::string form;
  std::string component;
  const auto endComponent = [&] {
    while (!component.empty() && (component.back() == '.' || component.back() == ' ')) component.pop_back();
    if (!component.empty()) form.append(form.empty() ? "" : "/").append(component);
    component.clear();
  };
  for (const char c : table) {
    if (c == '/' || c == '\\') {
      endComponent();
    } else {
      component.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
  }
  endComponent();
  return form;
}

MappingRowPlace placeOf(const Row& row, std::int64_t excelRow) {
  MappingRowPlace place;
  const std::span<const Cell> cells = row.cells;
  place.sheet = std::string(cells[kSheetCell].value);
  place.mapping = SheetMapping{std::string(cells[kKeyHeaderCell].value), std::string(cells[kValueHeaderCell].value),
                               std::string(cells[kTableCell].value)};
  place.excelRow = excelRow;
  std::size_t ordinal = 0;
  for (RowColumns walk(row); walk.next() && ordinal < kMappingCells; ++ordinal) place.columns[ordinal] = walk.column();
  return place;
}

// The first stored cell of a row stands past column A: its first cell was left blank.
bool firstCellLeftBlank(const Row& row) {
  RowColumns walk(row);
  return walk.next() && walk.column() > 0;
}

bool holdsMappingRows(const Sheet& sheet) {
  for (std::size_t r = kFirstMappingRow; r < sheet.rows.size(); ++r) {
    if (isMappingRow(sheet.rows[r])) return true;
  }
  return false;
}

void checkTableNames(CheckPass& pass, std::string_view file) {
  std::set<std::pair<std::string, std::string>> clashes;
  std::vector<std::string> forms;
  for (const MappingRowPlace& row : pass.mappingRows) forms.push_back(tableFileForm(row.mapping.table));
  for (std::size_t k = 0; k < pass.mappingRows.size(); ++k) {
    const MappingRowPlace& row = pass.mappingRows[k];
    const std::string& table = row.mapping.table;
    if (!tableNameStaysInside(table)) {
      Finding& f = addFinding(pass, kTableNameOutside, tableNameOutsideMessage(pass.language, table));
      placeAtCell(f, file, pass.mappingSheet, row.excelRow, row.columns[kTableCell]);
      continue;
    }
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      const MappingRowPlace& other = pass.mappingRows[earlier];
      // A name outside the folder names no table: its rows are dropped.
      if (other.mapping.table == table || !tableNameStaysInside(other.mapping.table) || forms[earlier] != forms[k]) {
        continue;
      }
      if (!clashes.emplace(other.mapping.table, table).second) continue;
      Finding& f = addFinding(pass, kTableNameClash,
                              tableNameClashMessage(pass.language, table, other.mapping.table,
                                                    cellLocation(file, pass.mappingSheet, other.excelRow,
                                                                 other.columns[kTableCell])));
      placeAtCell(f, file, pass.mappingSheet, row.excelRow, row.columns[kTableCell]);
      break;
    }
  }
}

}  // namespace

bool checkMappingWorkbook(CheckPass& pass) {
  const std::string file = mappingWorkbookPath();
  pass.mappingFile = file;
  Workbook book;
  DecodeFailure decoded;
  const std::optional<Problem> problem = loadMappingWorkbook(pass.buffer, book, decoded);
  if (problem) {
    if (problem->kind == ProblemKind::MappingWorkbookUndecodable) {
      reportDecodeFailure(pass, file, pass.buffer.bytes(), decoded, kMappingWorkbookFailed);
    } else {
      const std::string reason =
          problem->kind == ProblemKind::MappingWorkbookEmpty ? "the workbook holds no worksheet" : problem->detail;
      placeAtFile(addFinding(pass, kMappingWorkbookFailed, mappingWorkbookFailedMessage(pass.language, reason)), file);
    }
    return false;
  }

  const Sheet& sheet = book.sheets.front();
  pass.mappingSheet = std::string(sheet.name);
  for (std::size_t r = kFirstMappingRow; r < sheet.rows.size(); ++r) {
    const Row& row = sheet.rows[r];
    if (isMappingRow(row)) {
      pass.mappingRows.push_back(placeOf(row, excelRowAt(sheet, r)));
      continue;
    }
    if (isBlankRow(row)) continue;
    Finding& f = addFinding(pass, kShortMappingRow,
                            shortMappingRowMessage(pass.language, static_cast<std::int64_t>(row.cells.size()),
                                                   firstCellLeftBlank(row)));
    placeAtCell(f, file, pass.mappingSheet, excelRowAt(sheet, r), -1);
  }
  std::vector<std::int64_t> shortRows;
  pass.mappings = buildMappingTable(book, shortRows);
  checkTableNames(pass, file);

  if (pass.mappings.empty()) {
    for (std::size_t k = 1; k < book.sheets.size(); ++k) {
      if (!holdsMappingRows(book.sheets[k])) continue;
      Finding& f = addFinding(pass, kMappingOnOtherSheet,
                              mappingOnOtherSheetMessage(pass.language, sheet.name, book.sheets[k].name));
      placeAtSheet(f, file, sheet.name);
      break;
    }
  }
  return true;
}

}  // namespace langexport
