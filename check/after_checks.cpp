// The findings known only once every workbook was read: mappings that found no worksheet,
// tables no mapping writes, and keys written twice into one table.
#include <map>
#include <set>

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
                kMappingWorkbookPath, pass.mappingSheet, row.excelRow, row.columns[kSheetCell]);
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

// What a duplicate's messages need from its workbooks, whose bytes are gone by now.
struct DuplicateDetails {
  std::string key;  // as written into the table
  std::int64_t laterRow = 0;  // Excel rows of the two occurrences
  std::int64_t firstRow = 0;
};

// Reads again the workbooks that hold duplicates (only those) for the key texts and the rows.
std::vector<DuplicateDetails> duplicateDetails(CheckPass& pass, const std::vector<DuplicateKeys::Duplicate>& duplicates) {
  std::vector<DuplicateDetails> details(duplicates.size());
  // Each occurrence, by workbook: the duplicate's index, and whether it is the later one.
  std::map<std::string, std::vector<std::pair<std::size_t, bool>>> byWorkbook;
  for (std::size_t k = 0; k < duplicates.size(); ++k) {
    byWorkbook[pass.keyPlaces[duplicates[k].later.place].workbookName].emplace_back(k, true);
    byWorkbook[pass.keyPlaces[duplicates[k].first.place].workbookName].emplace_back(k, false);
  }
  for (const auto& [name, occurrences] : byWorkbook) {
    Workbook book;
    loadWorkbook(name, pass.mappings, pass.buffer, book);
    for (const auto& [k, later] : occurrences) {
      const DuplicateKeys::Occurrence& at = later ? duplicates[k].later : duplicates[k].first;
      const KeyPlace& place = pass.keyPlaces[at.place];
      if (place.sheetIndex >= book.sheets.size()) continue;
      const Sheet& sheet = book.sheets[place.sheetIndex];
      if (sheet.name != place.sheet || at.rowPosition >= sheet.rows.size()) continue;
      const Row& row = sheet.rows[at.rowPosition];
      if (later) {
        details[k].key = cleanValue(rowTexts(row, place.columns).key);
        details[k].laterRow = row.number;
      } else {
        details[k].firstRow = row.number;
      }
    }
  }
  return details;
}

void checkDuplicateKeys(CheckPass& pass) {
  const std::vector<DuplicateKeys::Duplicate> duplicates = pass.keys.duplicates();
  if (duplicates.empty()) return;
  const std::vector<DuplicateDetails> details = duplicateDetails(pass, duplicates);
  for (std::size_t k = 0; k < duplicates.size(); ++k) {
    const KeyPlace& later = pass.keyPlaces[duplicates[k].later.place];
    const KeyPlace& first = pass.keyPlaces[duplicates[k].first.place];
    const std::string firstAt = cellLocation(first.file, first.sheet, details[k].firstRow, first.columns.keyColumn);
    placeAtCell(
        addFinding(pass, kDuplicateKey, duplicateKeyMessage(pass.language, details[k].key, later.table, firstAt)),
        later.file, later.sheet, details[k].laterRow, later.columns.keyColumn);
  }
}

}  // namespace

void checkAfterWorkbooks(CheckPass& pass) {
  checkMissingSheets(pass);
  checkStaleTables(pass);
  checkDuplicateKeys(pass);
}

}  // namespace langexport
