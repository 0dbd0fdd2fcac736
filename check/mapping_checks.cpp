// The mapping workbook's findings: what the run reports of it, and what it passes over.
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "check/check_pass.h"
#include "check/reason_text.h"
#include "check/translation_messages.h"
#include "check/table_clashes.h"
#include "check/workbook_twins.h"
#include "platform/windows_names.h"
#include "workbook/file_format.h"
#include "config/paths.h"
#include "rules/table_path.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "project/load_project.h"
#include "workbook/decode_workbook.h"

namespace langexport {
namespace {

// Copies the row's texts, so the place does not depend on the sheet it was read from. Columns go
// by the order of the stored cells, not by letter: with A blank and B the first stored cell,
// columns[0] is 1. Cells the row does not have leave their columns at the default.
MappingRowPlace placeOf(const MappingSheetRow& seen) {
  MappingRowPlace place;
  place.sheet = std::string(seen.sheet);
  place.mapping = SheetMapping{std::string(seen.keyHeader), std::string(seen.valueHeader), std::string(seen.table)};
  place.excelRow = seen.excelRow;
  std::size_t ordinal = 0;
  for (RowColumns walk(seen.row); walk.next() && ordinal <= kDeclarationCell; ++ordinal) {
    if (ordinal < kMappingCells) place.columns[ordinal] = walk.column();
    if (ordinal == kDeclarationCell) place.declarationColumn = walk.column();
  }
  place.declaration = readColumnDeclaration(seen.declaration);
  return place;
}

// The first stored cell of a row stands past column A: its first cell was left blank.
bool firstCellLeftBlank(const Row& row) {
  RowColumns walk(row);
  return walk.next() && walk.column() > 0;
}

// Rows above kFirstMappingRow do not count, however many cells they hold, so a worksheet with
// headings alone is not taken for a mapping.
bool holdsMappingRows(const Sheet& sheet) {
  for (const Row& row : sheet.rows) {
    if (row.position >= kFirstMappingRow && isMappingRow(row)) return true;
  }
  return false;
}

// The folder of a table in a sub-folder of the table folder ("a/b/" for "a/b/item"), or
// nothing for a table right in it.
std::string subFolderOf(std::string_view table) {
  const std::size_t slash = table.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(table.substr(0, slash + 1));
}

// Checks the names row by row: one that leads outside ends the checks for its row; otherwise come
// the Windows rules or, if they hold, the sub-folder, and then the clash with an earlier row.
// Needs pass.mappingRows complete, as the clashes are worked out over all rows at once.
void checkTableNames(CheckPass& pass, std::string_view file) {
  std::vector<std::string_view> tables;
  tables.reserve(pass.mappingRows.size());
  for (const MappingRowPlace& row : pass.mappingRows) tables.push_back(row.mapping.table);
  const std::vector<TableNameClash> clashes = tableNameClashes(tables);
  // Moves along with the rows below, which relies on the clashes being in row order with no more
  // than one for a row.
  auto clash = clashes.begin();
  // Without the table folder every table fails: said once, not again for each sub-folder.
  const bool tableFolderThere = tables.empty() || folderExists(std::string(kTableDir));
  if (!tableFolderThere) report(pass, findingAtFile(kTableFolderMissing, tablesFolderMissingMessage(pass.language), kTableDir));
  std::map<std::string, bool> folderThere;  // each sub-folder asked about once
  for (std::size_t k = 0; k < pass.mappingRows.size(); ++k) {
    const MappingRowPlace& row = pass.mappingRows[k];
    const std::string& table = row.mapping.table;
    const auto at = [&](const FindingKind& kind, std::string message) {
      report(pass, named(findingAtCell(kind, std::move(message), file, pass.mappingSheet, row.excelRow,
                                       row.columns[kTableCell]),
                         mappingRowTexts(row.mapping, row.sheet)));
    };
    // Nothing more is asked of such a name, so no folder outside the table folder is looked up.
    if (!tableNameStaysInside(table)) {
      at(kTableNameOutside, tableNameOutsideMessage(pass.language, table));
      continue;
    }
    if (const std::optional<WindowsNameFault> fault = windowsNameFault(table)) {
      at(kTableNameUnusable, tableNameUnusableMessage(pass.language, table, *fault));
    } else if (const std::string folder = subFolderOf(table); tableFolderThere && !folder.empty()) {
      const std::string path = std::string(kTableDir) + folder;
      // Looks before adding, since emplace would work out folderExists even for a folder already
      // known.
      auto there = folderThere.find(path);
      if (there == folderThere.end()) there = folderThere.emplace(path, folderExists(path)).first;
      if (!there->second) at(kTableFolderMissing, tableFolderMissingMessage(pass.language, table, path));
    }
    if (clash == clashes.end() || clash->row != k) continue;
    const MappingRowPlace& other = pass.mappingRows[(clash++)->earlier];
    at(kTableNameClash, tableNameClashMessage(pass.language, table, other.mapping.table,
                                              cellLocation(file, pass.mappingSheet, other.excelRow,
                                                           other.columns[kTableCell])));
  }
}

}  // namespace

// Returns false only if the workbook cannot be loaded; findings in its rows still give true. The
// walk over the rows must come before checkTableNames, which reads the rows it adds.
bool checkMappingWorkbook(CheckPass& pass) {
  const std::string file = mappingWorkbookPath();
  setMappingFile(pass, file);
  noteWorkbookChecked(pass, file);
  Workbook book;
  DecodeFailure decoded;
  const std::optional<Problem> problem = loadMappingWorkbook(pass.buffer, book, decoded);
  if (problem) {
    if (problem->kind == ProblemKind::MappingWorkbookUndecodable) {
      reportDecodeFailure(pass, file, pass.buffer.bytes(), decoded, kMappingWorkbookFailed);
    } else {
      const std::string reason =
          problem->kind == ProblemKind::MappingWorkbookEmpty ? "the workbook holds no worksheet" : problem->detail;
      report(pass, findingAtFile(kMappingWorkbookFailed,
                                 mappingWorkbookFailedMessage(pass.language, reasonText(pass.language, reason)), file));
    }
    return false;
  }

  if (std::optional<std::string> twin = workbookTwinText(pass.language, file, pass.buffer.bytes(), true)) {
    report(pass, named(findingAtFile(kWorkbookTwin, std::move(*twin), file), {std::string(file)}));
  }
  // front() needs a worksheet: a workbook without one has already ended as a load problem above.
  const Sheet& sheet = book.sheets.front();
  setMappingSheet(pass, sheet.name);
  // The pass is handed the address of the local `book`, so this has to be undone before the
  // function returns.
  setWorkbookInTurn(pass, file, pass.buffer.bytes(), &book);
  // Each mapping by what it says (worksheet, headers, table), to the first row that says it.
  std::map<std::array<std::string_view, 4>, std::size_t> firstRowOf;
  // A row that is no mapping is either blank, and passed over, or short, and reported with column
  // -1, since the whole row is meant and not one cell.
  forEachMappingSheetRow(sheet, [&](const MappingSheetRow& seen) {
    if (!seen.isMapping) {
      if (isBlankRow(seen.row)) return;
      std::vector<std::string> texts;
      for (const Cell& cell : seen.row.cells()) texts.emplace_back(cell.value);
      report(pass, named(findingAtCell(kShortMappingRow,
                                       shortMappingRowMessage(pass.language,
                                                              static_cast<std::int64_t>(seen.row.cells().size()),
                                                              firstCellLeftBlank(seen.row)),
                                       file, pass.mappingSheet, seen.excelRow, -1),
                         std::move(texts)));
      return;
    }
    const std::size_t at = addMappingRow(pass, placeOf(seen));
    const MappingRowPlace& place = pass.mappingRows[at];
    if (!place.declaration.unknown.empty()) {
      report(pass, findingAtCell(kDeclarationUnknown, declarationUnknownMessage(pass.language, place.declaration.unknown),
                                 file, pass.mappingSheet, place.excelRow, place.declarationColumn));
    }
    // The declaration is not part of the key: two rows that differ only there still write the same
    // texts to the same table. The keys are views, so the text behind them has to stay in place
    // during the walk.
    const std::array<std::string_view, 4> says = {seen.sheet, seen.keyHeader, seen.valueHeader, seen.table};
    // emplace keeps the entry already there. With one mapping in rows 3, 5 and 9, both 5 and 9 are
    // reported against row 3.
    const auto [first, isFirst] = firstRowOf.emplace(says, at);
    if (!isFirst) {
      const MappingRowPlace& earlier = pass.mappingRows[first->second];
      report(pass, named(findingAtCell(kMappingRowRepeated,
                                       mappingRowRepeatedMessage(pass.language, earlier.excelRow, place.mapping.table),
                                       file, pass.mappingSheet, place.excelRow, -1),
                         mappingRowTexts(place.mapping, place.sheet)));
    }
  });
  // Demanded by buildMappingTable and not read here: the walk above has reported the short rows.
  std::vector<std::int64_t> shortRows;
  setMappings(pass, buildMappingTable(book, shortRows));
  checkTableNames(pass, file);

  // Only when there is no mapping at all, and from the second worksheet on, as the first is the
  // one read. One worksheet is enough to explain the lack, so the search stops there.
  if (pass.mappings.empty()) {
    for (std::size_t k = 1; k < book.sheets.size(); ++k) {
      if (!holdsMappingRows(book.sheets[k])) continue;
      report(pass, named(findingAtSheet(kMappingOnOtherSheet,
                                        mappingOnOtherSheetMessage(pass.language, sheet.name, book.sheets[k].name),
                                        file, sheet.name),
                         {std::string(book.sheets[k].name)}));
      break;
    }
  }
  // Clears the pointer to `book` before it goes out of scope.
  setWorkbookInTurn(pass, {}, {}, nullptr);
  return true;
}

}  // namespace langexport
