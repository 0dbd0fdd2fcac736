// The findings known only once every workbook was read: mappings that found no worksheet,
// tables no mapping writes, and keys written twice into one table.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "check/check_pass.h"
#include "config/paths.h"
#include "export/sheet_export.h"
#include "export/table_path.h"
#include "platform/files.h"
#include "platform/folder_list.h"
#include "project/load_project.h"

namespace langexport {
namespace {

void checkMissingSheets(CheckPass& pass) {
  std::set<std::string_view> reported;
  for (const MappingRowPlace& row : pass.mappingRows) {
    if (pass.sheetsFound.count(row.sheet) != 0 || pass.sheetsUncertain.count(row.sheet) != 0) continue;
    if (!reported.insert(row.sheet).second) continue;
    placeAtCell(addFinding(pass, kMappingSheetMissing, mappingSheetMissingMessage(pass.language, row.sheet)),
                pass.mappingFile, pass.mappingSheet, row.excelRow, row.columns[kSheetCell]);
  }
}

// Compared as files, not names: "a" and "./a" are one table.
void checkStaleTables(CheckPass& pass) {
  // A table whose worksheet sits in a workbook that failed is not known to be stale: the
  // failure is reported, and the table would be written once the workbook is mended.
  std::set<std::string> tables = pass.tablesWritten;
  for (const MappingRowPlace& row : pass.mappingRows) {
    if (pass.sheetsUncertain.count(row.sheet) != 0) tables.insert(row.mapping.table);
  }
  std::vector<FileIdentity> written;
  for (const std::string& table : tables) {
    FileIdentity id;
    if (fileIdentity(tablePath(table), id).ok()) written.push_back(id);
  }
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
    if (std::find(written.begin(), written.end(), id) != written.end()) continue;
    placeAtFile(addFinding(pass, kStaleTable, staleTableMessage(pass.language)), path);
  }
}

// A row read again for a duplicate key: its key as written and its Excel row.
struct KeyRow {
  std::string key;
  std::int64_t excelRow = 0;
  bool read = false;  // false when its workbook no longer holds the row
};

// Reads again the workbooks that hold candidate rows (only those): their bytes are gone by now.
std::map<std::pair<std::uint32_t, std::uint32_t>, KeyRow> readKeyRows(
    CheckPass& pass, const std::vector<std::vector<DuplicateKeys::Occurrence>>& groups) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, KeyRow> rows;
  std::map<std::string, std::vector<DuplicateKeys::Occurrence>> byWorkbook;
  for (const auto& group : groups) {
    for (const DuplicateKeys::Occurrence& at : group) byWorkbook[pass.keyPlaces[at.place].workbookName].push_back(at);
  }
  for (const auto& [name, occurrences] : byWorkbook) {
    Workbook book;
    loadWorkbook(name, pass.mappings, pass.buffer, book);
    for (const DuplicateKeys::Occurrence& at : occurrences) {
      KeyRow& row = rows[{at.place, at.rowPosition}];
      const KeyPlace& place = pass.keyPlaces[at.place];
      if (place.sheetIndex >= book.sheets.size()) continue;
      const Sheet& sheet = book.sheets[place.sheetIndex];
      if (sheet.name != place.sheet || at.rowPosition >= sheet.rows.size()) continue;
      row.key = cleanValue(rowTexts(sheet.rows[at.rowPosition], place.columns).key);
      row.excelRow = sheet.rows[at.rowPosition].number;
      row.read = true;
    }
  }
  return rows;
}

bool before(const DuplicateKeys::Occurrence& a, const DuplicateKeys::Occurrence& b) {
  return std::tie(a.place, a.rowPosition) < std::tie(b.place, b.rowPosition);
}

void checkDuplicateKeys(CheckPass& pass) {
  const std::vector<std::vector<DuplicateKeys::Occurrence>> groups = pass.keys.candidates();
  if (groups.empty()) return;
  const auto rows = readKeyRows(pass, groups);
  // Within a group, rows whose table and key text agree are one key; a row that could not
  // be read again is taken at its hash's word (the workbook changed while it was checked).
  struct Duplicate {
    DuplicateKeys::Occurrence later;
    DuplicateKeys::Occurrence first;
  };
  std::vector<Duplicate> duplicates;
  for (const auto& group : groups) {
    std::map<std::tuple<std::string_view, bool, std::string_view>, DuplicateKeys::Occurrence> firsts;
    for (const DuplicateKeys::Occurrence& at : group) {
      const KeyRow& row = rows.at({at.place, at.rowPosition});
      const auto [first, isFirst] = firsts.try_emplace({pass.keyPlaces[at.place].table, row.read, row.key}, at);
      if (!isFirst) duplicates.push_back(Duplicate{at, first->second});
    }
  }
  std::sort(duplicates.begin(), duplicates.end(),
            [](const Duplicate& a, const Duplicate& b) { return before(a.later, b.later); });
  for (const Duplicate& duplicate : duplicates) {
    const KeyPlace& later = pass.keyPlaces[duplicate.later.place];
    const KeyPlace& first = pass.keyPlaces[duplicate.first.place];
    const KeyRow& laterRow = rows.at({duplicate.later.place, duplicate.later.rowPosition});
    const KeyRow& firstRow = rows.at({duplicate.first.place, duplicate.first.rowPosition});
    const std::string firstAt = cellLocation(first.file, first.sheet, firstRow.excelRow, first.columns.keyColumn);
    placeAtCell(
        addFinding(pass, kDuplicateKey, duplicateKeyMessage(pass.language, laterRow.key, later.table, firstAt)),
        later.file, later.sheet, laterRow.excelRow, later.columns.keyColumn);
  }
}

}  // namespace

void checkAfterWorkbooks(CheckPass& pass) {
  checkMissingSheets(pass);
  checkStaleTables(pass);
  checkDuplicateKeys(pass);
}

}  // namespace langexport
