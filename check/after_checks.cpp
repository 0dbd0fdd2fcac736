// The findings known only once every workbook was read: mappings that found no worksheet,
// tables no mapping writes, and keys written twice into one table.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "check/check_pass.h"
#include "check/first_key_rows.h"
#include "check/sheet_hint.h"
#include "config/paths.h"
#include "rules/header_search.h"
#include "rules/table_path.h"
#include "platform/files.h"
#include "platform/folder_list.h"
#include "project/load_project.h"

namespace langexport {
namespace {

// A mapping row's worksheet may have been meant as one a workbook read holds. One whose
// table is there has gone (renamed, or its workbook dropped from the list): the table is
// frozen at its old text. The tables of gone worksheets are said so once, here.
void checkMissingSheets(CheckPass& pass, std::set<std::string>& goneTables) {
  std::set<std::string_view> reported;
  for (const MappingRowPlace& row : pass.mappingRows) {
    if (pass.sheetsFound.count(row.sheet) != 0 || pass.sheetsUncertain.count(row.sheet) != 0) continue;
    if (!reported.insert(row.sheet).second) continue;
    const std::optional<SheetHint> hint = nearSheetName(row.sheet, pass.sheetNamesMet);
    // Any of the worksheet's mapping rows whose table is there.
    const MappingRowPlace* gone = nullptr;
    for (const std::size_t at : pass.mappingRowsOf.find(row.sheet)->second) {
      const MappingRowPlace& mapping = pass.mappingRows[at];
      FileIdentity id;
      if (!tableNameStaysInside(mapping.mapping.table) || !fileIdentity(tablePath(mapping.mapping.table), id).ok()) {
        continue;
      }
      goneTables.insert(mapping.mapping.table);
      if (gone == nullptr) gone = &mapping;
    }
    if (gone != nullptr) {
      report(pass, named(findingAtCell(kMappingSheetGone,
                                       mappingSheetGoneMessage(pass.language, row.sheet, gone->mapping.table,
                                                               tablePath(gone->mapping.table), hint),
                                       pass.mappingFile, pass.mappingSheet, row.excelRow, row.columns[kSheetCell]),
                         {row.sheet}));
      continue;
    }
    report(pass, named(findingAtCell(kMappingSheetMissing, mappingSheetMissingMessage(pass.language, row.sheet, hint),
                                     pass.mappingFile, pass.mappingSheet, row.excelRow, row.columns[kSheetCell]),
                       {row.sheet}));
  }
}

// Compared as files, not names: "a" and "./a" are one table.
void checkStaleTables(CheckPass& pass, const std::set<std::string>& goneTables) {
  // A table whose worksheet sits in a workbook that failed is not known to be stale: the
  // failure is reported, and the table would be written once the workbook is mended.
  std::set<std::string> tables = pass.tablesWritten;
  tables.insert(goneTables.begin(), goneTables.end());
  for (const MappingRowPlace& row : pass.mappingRows) {
    if (pass.sheetsUncertain.count(row.sheet) != 0) tables.insert(row.mapping.table);
  }
  std::vector<FileIdentity> written;
  for (const std::string& table : tables) {
    FileIdentity id;
    if (fileIdentity(tablePath(table), id).ok()) written.push_back(id);
  }
  // Sorted, so that each file of the folder is looked up, not compared with every table.
  const auto order = [](const FileIdentity& a, const FileIdentity& b) {
    return std::tie(a.volume, a.index) < std::tie(b.volume, b.index);
  };
  std::sort(written.begin(), written.end(), order);
  std::string folder(kTableDir);
  folder.pop_back();  // the trailing "/"
  std::vector<std::string> files;
  if (!listFilesUnder(folder, files).ok()) return;  // no folder: nothing stale in it
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) {
    if (!name.ends_with(".csv")) continue;
    const std::string path = std::string(kTableDir) + name;
    FileIdentity id;
    if (!fileIdentity(path, id).ok()) continue;
    if (std::binary_search(written.begin(), written.end(), id, order)) continue;
    report(pass, findingAtFile(kStaleTable, staleTableMessage(pass.language), path));
  }
}

// A row read again for a duplicate key: its key as written and its Excel row.
struct KeyRow {
  std::string key;
  std::int64_t excelRow = 0;
  bool read = false;  // false when its workbook no longer holds the row
};

KeyRow readKeyRow(const Workbook& book, const KeyPlace& place, std::uint32_t rowPosition) {
  KeyRow row;
  if (place.sheetIndex >= book.sheets.size()) return row;
  const Sheet& sheet = book.sheets[place.sheetIndex];
  if (sheet.name != place.sheet || rowPosition >= rowCount(sheet)) return row;
  const Row found = rowAt(sheet, rowPosition);
  row.key = cleanValue(rowTexts(found, place.columns).key);
  row.excelRow = found.number;
  row.read = true;
  return row;
}

// Each place's table, numbered: one number per table name.
std::vector<std::uint32_t> tableNumbers(const std::vector<KeyPlace>& places) {
  std::map<std::string_view, std::uint32_t> numbers;
  std::vector<std::uint32_t> tables;
  for (const KeyPlace& place : places) {
    tables.push_back(numbers.try_emplace(place.table, static_cast<std::uint32_t>(numbers.size())).first->second);
  }
  return tables;
}

// The candidate rows are read again in the order they were added, which is the order of the
// workbooks (their bytes are gone by now: each that holds one is loaded once more, one at a
// time) and the order the findings are reported in; each row whose key was met before is
// reported at once. Within a group, rows whose table and key text agree are one key; a row
// that could not be read again is taken at its hash's word (the workbook changed while it
// was checked).
void checkDuplicateKeys(CheckPass& pass) {
  const DuplicateKeys::Candidates candidates = takeKeyCandidates(pass);
  if (candidates.rows.empty()) return;
  const std::vector<std::uint32_t> tables = tableNumbers(pass.keyPlaces);
  FirstKeyRows firsts(candidates.groups);
  Workbook book;
  const std::string* loaded = nullptr;
  for (const DuplicateKeys::CandidateRow& candidate : candidates.rows) {
    const DuplicateKeys::Occurrence at = pass.keys.occurrenceOf(candidate.row);
    const KeyPlace& later = pass.keyPlaces[at.place];
    if (loaded == nullptr || *loaded != later.workbookName) {
      book = Workbook();
      loadWorkbook(later.workbookName, pass.mappings, pass.buffer, book);
      loaded = &later.workbookName;
      setWorkbookInTurn(pass, later.file, pass.buffer.bytes(), &book);
    }
    const KeyRow row = readKeyRow(book, later, at.rowPosition);
    const std::optional<FirstKeyRows::First> first =
        firsts.firstOf(FirstKeyRows::Row{candidate.group, tables[at.place], row.read, row.key, at.place, row.excelRow});
    if (!first) continue;
    const KeyPlace& firstPlace = pass.keyPlaces[first->place];
    const std::string firstAt =
        cellLocation(firstPlace.file, firstPlace.sheet, first->excelRow, firstPlace.columns.keyColumn);
    report(pass, keyed(findingAtCell(kDuplicateKey, duplicateKeyMessage(pass.language, row.key, later.table, firstAt),
                                     later.file, later.sheet, row.excelRow, later.columns.keyColumn),
                       later.table, row.key));
  }
  setWorkbookInTurn(pass, {}, {}, nullptr);
}

}  // namespace

void checkAfterWorkbooks(CheckPass& pass) {
  std::set<std::string> goneTables;
  checkMissingSheets(pass, goneTables);
  checkStaleTables(pass, goneTables);
  checkDuplicateKeys(pass);
}

}  // namespace langexport
