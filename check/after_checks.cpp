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

// The workbooks' bytes are gone by now: the keys of the duplicates are read again from the
// workbooks that hold them (only those), so that the messages can quote them.
std::vector<std::string> duplicateKeyTexts(CheckPass& pass, const std::vector<DuplicateKeys::Duplicate>& duplicates) {
  std::vector<std::string> texts(duplicates.size());
  std::map<std::string, std::vector<std::size_t>> byWorkbook;
  for (std::size_t k = 0; k < duplicates.size(); ++k) {
    byWorkbook[pass.keyPlaces[duplicates[k].later.place].workbookName].push_back(k);
  }
  for (const auto& [name, indexes] : byWorkbook) {
    Workbook book;
    loadWorkbook(name, pass.mappings, pass.buffer, book);
    for (const std::size_t k : indexes) {
      const DuplicateKeys::Occurrence& at = duplicates[k].later;
      const KeyPlace& place = pass.keyPlaces[at.place];
      if (place.sheetIndex >= book.sheets.size()) continue;
      const Sheet& sheet = book.sheets[place.sheetIndex];
      if (sheet.name != place.sheet || at.rowPosition >= sheet.rows.size()) continue;
      texts[k] = cleanValue(rowTexts(sheet.rows[at.rowPosition], place.columns).key);
    }
  }
  return texts;
}

void checkDuplicateKeys(CheckPass& pass) {
  const std::vector<DuplicateKeys::Duplicate> duplicates = pass.keys.duplicates();
  if (duplicates.empty()) return;
  const std::vector<std::string> texts = duplicateKeyTexts(pass, duplicates);
  for (std::size_t k = 0; k < duplicates.size(); ++k) {
    const KeyPlace& later = pass.keyPlaces[duplicates[k].later.place];
    const KeyPlace& first = pass.keyPlaces[duplicates[k].first.place];
    const std::string firstAt =
        cellLocation(first.file, first.sheet, duplicates[k].first.excelRow, first.columns.keyColumn);
    placeAtCell(addFinding(pass, kDuplicateKey, duplicateKeyMessage(pass.language, texts[k], later.table, firstAt)),
                later.file, later.sheet, duplicates[k].later.excelRow, later.columns.keyColumn);
  }
}

}  // namespace

void checkAfterWorkbooks(CheckPass& pass) {
  checkMissingSheets(pass);
  checkStaleTables(pass);
  checkDuplicateKeys(pass);
}

}  // namespace langexport
