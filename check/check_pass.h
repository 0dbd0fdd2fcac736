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

#include "check/check_project.h"
#include "check/cell_lines.h"
#include "check/cell_looks.h"
#include "check/column_declaration.h"
#include "check/coverage.h"
#include "check/duplicate_keys.h"
#include "check/finding.h"
#include "check/finding_kinds.h"
#include "check/messages.h"
#include "check/translation_checks.h"
#include "rules/mapping_table.h"
#include "rules/workbook_list.h"
#include "rules/row_texts.h"
#include "platform/read_buffer.h"
#include "project/workbook_pipeline.h"
#include "workbook/decode_workbook.h"
#include "workbook/sheet_rows.h"
#include "workbook/workbook.h"

namespace langexport {

// A complete row of the mapping sheet, with where its cells stand.
struct MappingRowPlace {
  std::string sheet;  // the worksheet it maps
  SheetMapping mapping;
  std::int64_t excelRow = 0;
  std::int64_t columns[kMappingCells] = {};  // column of each cell taken by ordinal
  ColumnDeclaration declaration;             // what cell 5 says of the value column
  std::int64_t declarationColumn = -1;       // where cell 5 stands; -1 for none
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
// addSheetFindings reports it in the workbook's turn. A data row's findings are kept as the
// row and what was found in it (5 bytes for each mapping that found something there) until
// then, and only then given their messages, from the row's texts: however many rows are
// wrong, a workbook in flight holds little more than its cells.
struct SheetFindings {
  // What a data row holds for one mapping, one bit each, in the order they are reported.
  enum RowFinding : std::uint8_t {
    kRowEmptyKey = 1,
    kRowKeyComma = 2,
    kRowKeyWhiteSpace = 4,
    kRowKeyLineBreak = 8,
    kRowValueComma = 16,  // only the first of its column: one finding says how many there are
    kRowKeyMerged = 32,   // an empty key under a merged cell, in place of kRowEmptyKey
    kRowValueGluedWords = 64,  // only the first of its column, as kRowValueComma
  };
  // One mapping's findings, in the order they are reported: its headers', then its rows'.
  struct OfMapping {
    ColumnPositions columns;
    std::string table;
    std::vector<Finding> headers;
    std::vector<std::uint32_t> rows;  // positions of the data rows with findings
    std::vector<std::uint8_t> found;  // for each of them, the RowFinding bits
    std::int64_t valueCommas = 0;     // values of the column holding a comma, when this mapping checks them
    std::int64_t valueGluedWords = 0; // values of the column whose line breaks glue words, likewise
  };
  std::vector<Finding> layout;  // the worksheet's own, reported before any mapping's
  std::vector<OfMapping> mappings;
  std::vector<TranslationFindings> translations;  // each language group's, after the mappings'
  std::vector<Finding> looks;  // cells shown otherwise in Excel, reported after the mappings'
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

// Fields are written by the operations below only, each field by those of the stage that
// finds it out; any stage may read them. `buffer` is the one exception: scratch that a stage
// reads a file into (the mapping workbook, the list, a workbook read again for duplicate
// keys), holding nothing from one stage to the next.
struct CheckPass {
  MessageLanguage language = MessageLanguage::English;
  FindingSink sink;  // called on the calling thread only
  ReadBuffer buffer;
  bool wantLines = false;  // findings in XML workbooks carry their cell's line (CheckOptions)
  std::function<void(std::string_view file)> workbookChecked;  // CheckOptions

  // The XML workbook whose findings are being reported, while they are: where their cells'
  // lines are looked up when lines are wanted. Set by the stage that holds it loaded.
  struct WorkbookInTurn {
    std::string file;
    std::string_view bytes;
    const Workbook* book = nullptr;  // nullptr: none, or not an XML workbook
    LineCursor cursor;
  };
  WorkbookInTurn inTurn;

  std::string mappingFile;   // the mapping workbook's path (language.xml, or language.xlsx in its place)
  std::string mappingSheet;  // the mapping workbook's first worksheet
  std::vector<MappingRowPlace> mappingRows;
  // Each mapped worksheet's mapping rows (places in mappingRows), in the order of its mappings.
  std::map<std::string, std::vector<std::size_t>, std::less<>> mappingRowsOf;
  MappingTable mappings;

  std::string listText;  // the workbook list, kept for its lines
  std::vector<ListLine> listLines;
  std::set<std::string> selectedWorkbooks;

  std::set<std::string, std::less<>> sheetsFound;      // mapped worksheets some selected workbook holds
  std::set<std::string, std::less<>> sheetsUncertain;  // listed with a workbook that failed: may be there
  // The worksheet names of the workbooks read, each once, in the order met: what a worksheet
  // name not found may have been meant to be.
  std::vector<std::string> sheetNamesMet;
  std::set<std::string, std::less<>> sheetNamesMetSet;
  std::set<std::string> tablesWritten;             // table names some mapping writes in this run
  std::vector<KeyPlace> keyPlaces;
  DuplicateKeys keys;
  std::vector<GroupCoverage> coverage;  // each language group met, in order: one line each at the end
};

// Starts a pass whose findings, in `language`, go to `sink`.
void startCheckPass(CheckPass& pass, MessageLanguage language, FindingSink sink);

// The mapping stage: the mapping workbook's path, then its first worksheet once it decoded,
// each complete mapping row (kept under its worksheet too; returns its place in mappingRows),
// and the mapping table the run builds from them.
void setMappingFile(CheckPass& pass, std::string_view file);
void setMappingSheet(CheckPass& pass, std::string_view sheet);
std::size_t addMappingRow(CheckPass& pass, MappingRowPlace place);
void setMappings(CheckPass& pass, MappingTable mappings);

// The list stage: the list's text (empty when it was not read as UTF-8), whose lines are
// kept, and the workbooks it selects.
void setWorkbookList(CheckPass& pass, std::string text, std::set<std::string> selected);

// The workbook stage: a worksheet name met in a workbook read (kept once, in the order first
// met); a mapped worksheet a selected workbook holds; one the list pairs with a workbook that
// failed, so not known to be missing; a table some mapping writes.
void noteSheetNameMet(CheckPass& pass, std::string_view name);
void noteSheetFound(CheckPass& pass, std::string_view name);
void noteSheetUncertain(CheckPass& pass, std::string_view name);
void noteTableWritten(CheckPass& pass, std::string_view table);

// The worksheet stage: one mapping's key rows into the duplicate-key index, their hashes in
// row order from the first data row (0 for a row without a key).
void addKeyRows(CheckPass& pass, const KeyPlace& place, std::uint64_t tableSeed,
                const std::vector<std::uint64_t>& hashes);

// A language group's coverage, reported after every finding.
void addCoverage(CheckPass& pass, GroupCoverage coverage);

// The after stage: the candidate rows for duplicate keys; the index drops its hashes.
DuplicateKeys::Candidates takeKeyCandidates(CheckPass& pass);

// Tells the caller that the workbook at `file` is being checked.
inline void noteWorkbookChecked(const CheckPass& pass, std::string_view file) {
  if (pass.workbookChecked) pass.workbookChecked(file);
}

// Sends a finding to the pass's sink; when lines are wanted, one at a cell of the workbook in
// turn gets its cell's line.
void report(CheckPass& pass, const Finding& finding);

// Any stage: the workbook `book`, decoded from `bytes` (both kept alive until the next call),
// is the one whose findings are now reported; nullptr when none is. Only an XML workbook's
// cells have lines.
void setWorkbookInTurn(CheckPass& pass, std::string_view file, std::string_view bytes, const Workbook* book);

// A finding of `kind` with `message`, placed: at a whole file, a list line, a worksheet, a cell
// or a whole row (column < 0).
Finding findingAtFile(const FindingKind& kind, std::string message, std::string_view file);
Finding findingAtLine(const FindingKind& kind, std::string message, std::string_view file, std::size_t line);
Finding findingAtSheet(const FindingKind& kind, std::string message, std::string_view file, std::string_view sheet);
Finding findingAtCell(const FindingKind& kind, std::string message, std::string_view file, std::string_view sheet,
                      std::int64_t row, std::int64_t column);

// The finding, named for its fingerprint by the table and key of its row, or by the texts
// that name it (check/fingerprint.h).
// Each fills in the finding it is given and hands the same one on, unmoved: use the result
// within the expression that made the finding (it is gone after).
Finding&& keyed(Finding&& finding, std::string_view table, std::string_view key);
Finding&& named(Finding&& finding, std::vector<std::string> names);
// A mapping row's texts (worksheet, headers, table): what names a finding of the row.
std::vector<std::string> mappingRowTexts(const SheetMapping& mapping, std::string_view sheet);

// A list line's text as it names a finding: a list saved with CRLF names the same findings.
inline std::string listLineName(const ListLine& line) {
  std::string_view text = line.text;
  if (text.ends_with('\r')) text.remove_suffix(1);
  return std::string(text);
}

// Excel's number of the row at `position` of the sheet's rows.
inline std::int64_t excelRowAt(const Sheet& sheet, std::size_t position) { return rowAt(sheet, position).number; }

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
// Reports what the worksheet stage found in `sheet` of `file` (still loaded: the data rows'
// messages are written from its rows), and adds its keys to the index.
void addSheetFindings(CheckPass& pass, std::string_view file, const Sheet& sheet, const SheetFindings& found);

}  // namespace langexport
