#pragma once
// The state of one check over a project, shared by its stages (mapping workbook, workbook
// list, each workbook's sheets), and the ways a finding is placed. Only the check's own
// files include it.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/duplicate_keys.h"
#include "check/finding.h"
#include "check/finding_kinds.h"
#include "check/messages.h"
#include "config/mapping_table.h"
#include "config/workbook_list.h"
#include "export/row_texts.h"
#include "platform/read_buffer.h"
#include "project/workbook_pipeline.h"
#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"

namespace langexport {

// A complete row of the mapping sheet, with where its cells stand.
struct MappingRowPlace {
  std::string sheet;  // the worksheet it maps
  SheetMapping mapping;
  std::int64_t excelRow = 0;
  std::int64_t columns[kMappingCells] = {};  // column of each cell taken by ordinal
};

// One mapping exported from one worksheet: where its keys come from, for duplicate keys.
struct KeyPlace {
  std::string workbookName;  // as selected by the list
  std::string file;          // its path in the project
  std::string sheet;
  std::size_t sheetIndex = 0;  // among the workbook's sheets
  ColumnPositions columns;
  std::string table;
};

// What the worksheet stage finds in one mapped worksheet. It is worked out from the
// worksheet and the mapping stage's results alone, so that it can be worked out on the
// thread that loaded the workbook while the workbooks before it are still being checked;
// addSheetFindings adds it to the pass in the workbook's turn.
struct SheetFindings {
  std::vector<Finding> findings;  // in the order met
  // One mapping whose keys go into a table: its rows' key hashes go into the index.
  struct KeyRows {
    KeyPlace place;
    std::uint64_t tableSeed = 0;
  };
  std::vector<KeyRows> keyRows;
  // Each data row's keyHash (0 for none), once per key column, whatever number of tables
  // the column feeds.
  std::map<std::int64_t, std::vector<std::uint64_t>> hashesByColumn;
};

struct CheckPass {
  MessageLanguage language = MessageLanguage::English;
  std::vector<Finding> findings;
  ReadBuffer buffer;  // the mapping workbook, the list, and workbooks read again for duplicate keys

  std::string mappingFile;   // the mapping workbook's path (language.xml, or language.xlsx in its place)
  std::string mappingSheet;  // the mapping workbook's first worksheet
  std::vector<MappingRowPlace> mappingRows;
  MappingTable mappings;

  std::string listText;  // the workbook list, kept for its lines
  std::vector<ListLine> listLines;
  std::set<std::string> selectedWorkbooks;

  std::set<std::string, std::less<>> sheetsFound;      // mapped worksheets some selected workbook holds
  std::set<std::string, std::less<>> sheetsUncertain;  // listed with a workbook that failed: may be there
  std::set<std::string> tablesWritten;             // table names some mapping writes in this run
  std::vector<KeyPlace> keyPlaces;
  DuplicateKeys keys;
};

// Adds a finding of `kind` with `message`; the returned finding is for the caller to place.
Finding& addFinding(std::vector<Finding>& findings, const FindingKind& kind, std::string message);
inline Finding& addFinding(CheckPass& pass, const FindingKind& kind, std::string message) {
  return addFinding(pass.findings, kind, std::move(message));
}

// Placing a finding: a whole file, a list line, a worksheet, a cell, a whole row.
void placeAtFile(Finding& finding, std::string_view file);
void placeAtLine(Finding& finding, std::string_view file, std::size_t line);
void placeAtSheet(Finding& finding, std::string_view file, std::string_view sheet);
void placeAtCell(Finding& finding, std::string_view file, std::string_view sheet, std::int64_t row,
                 std::int64_t column);

// Excel's number of the row at `position` of the sheet's rows.
inline std::int64_t excelRowAt(const Sheet& sheet, std::size_t position) { return sheet.rows[position].number; }

// The location text of a cell, as a finding shows it.
std::string cellLocation(std::string_view file, std::string_view sheet, std::int64_t row, std::int64_t column);

// A workbook (`bytes`, as read) that failed to decode: a file of another format is named for
// what it is (`kind` is not used then), else the failure is placed where decoding stopped.
void reportDecodeFailure(CheckPass& pass, std::string_view file, std::string_view bytes, const DecodeFailure& failure,
                         const FindingKind& kind);

// The stages, in the order the check runs them.
// Reads the mapping workbook; false when it can't be read or decoded (nothing else can be checked).
bool checkMappingWorkbook(CheckPass& pass);
// Reads the workbook list and selects the workbooks, as the run does.
void checkWorkbookList(CheckPass& pass);
// The worksheet stage of every mapped worksheet of one loaded workbook, in their order. It
// reads only the mapping stage's results, so it may run on a loader thread while the stages
// below go on with earlier workbooks.
std::vector<SheetFindings> checkMappedSheets(const CheckPass& pass, const LoadedWorkbook& loaded);
// Checks one selected workbook, read and decoded by the workbook pipeline; `sheets` is what
// checkMappedSheets found in it.
void checkWorkbook(CheckPass& pass, const LoadedWorkbook& loaded, std::vector<SheetFindings> sheets);
// The findings known once every workbook was read.
void checkAfterWorkbooks(CheckPass& pass);

// The worksheet stage: one mapped worksheet with all its mappings.
SheetFindings checkSheet(const CheckPass& pass, std::string_view workbookName, std::string_view file,
                         const Sheet& sheet, std::size_t sheetIndex, const std::vector<SheetMapping>& mappings);
// Adds what the worksheet stage found to the pass: its findings, and its keys to the index.
void addSheetFindings(CheckPass& pass, SheetFindings& found);

}  // namespace langexport
