#pragma once
// The mapping table: which worksheets to export, by which header texts, into which
// tables. Built once from the mapping workbook, then only looked up.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/sheet_rows.h"
#include "workbook/workbook.h"

namespace langexport {

// One mapping of a worksheet: key header, value header, table name.
struct SheetMapping {
  std::string keyHeader;    // header text of the key column
  std::string valueHeader;  // header text of the value column
  std::string table;        // table name: "<table>.csv" in the table folder
  bool operator==(const SheetMapping&) const = default;
};

// Worksheet name to its mappings in row order; looked up with string_view names.
using MappingTable = std::map<std::string, std::vector<SheetMapping>, std::less<>>;

// Mapping rows start at the fourth row of the mapping sheet (three rows of titles and headers).
inline constexpr std::size_t kFirstMappingRow = 3;

// Cells of a mapping row, taken by ordinal (a cell's Index plays no part here): the mapping
// workbook is decoded with every cell stored.
enum MappingCell : std::size_t { kCommentCell = 0, kSheetCell, kKeyHeaderCell, kValueHeaderCell, kTableCell, kMappingCells };

// The cell after the table name, which the export does not read: the check reads a
// declaration of the value column there.
inline constexpr std::size_t kDeclarationCell = kMappingCells;

// Whether a row of the mapping sheet states a mapping: it holds at least five cells.
inline bool isMappingRow(const Row& row) { return row.cells().size() >= kMappingCells; }

// Whether no cell of the row holds text (such short rows are passed over without a word).
bool isBlankRow(const Row& row);

// One row of the mapping sheet, from its fourth on, as every reader of the mapping sheet
// walks it. Views into the sheet.
struct MappingSheetRow {
  Row row;
  std::int64_t excelRow = 0;    // as Excel shows it
  bool isMapping = false;       // it holds at least five cells
  std::string_view sheet;       // when a mapping: the cells by ordinal
  std::string_view keyHeader;
  std::string_view valueHeader;
  std::string_view table;
  std::string_view declaration;  // cell 5, when the row has one
};

// Calls `visit` with each row of `sheet` from its fourth on, in order.
void forEachMappingSheetRow(const Sheet& sheet, const std::function<void(const MappingSheetRow&)>& visit);

// Reads the first worksheet from its fourth row on (other worksheets are not read);
// cells by ordinal: 1 sheet name, 2 key header, 3 value header, 4 table. Texts are
// copied, so `book` may go. A row of fewer than five cells is skipped; when it is not
// blank its Excel row number (as Excel shows it) goes to `shortRows` so that the run can report it. No
// worksheet: empty table.
MappingTable buildMappingTable(const Workbook& book, std::vector<std::int64_t>& shortRows);

}  // namespace langexport
