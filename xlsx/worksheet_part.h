#pragma once
// One worksheet part read into a Sheet: its rows in saved order, numbered by their `r`,
// each cell at the column its `r` names (Cell::index), with the text the cell would hold in
// the workbook's XML Spreadsheet 2003 file.
#include <string_view>
#include <vector>

#include "workbook/cell_chunks.h"
#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"
#include "xlsx/shared_strings.h"
#include "xlsx/styles.h"

namespace langexport {

// What the worksheets of one workbook share. Lives while its worksheets are read.
struct WorksheetContext {
  const std::vector<std::string_view>& sharedStrings;
  const DateStyles& styles;
  bool date1904 = false;
  // Rows written the plain way are read whole (quick_row.h); off, every row is read event by
  // event, which must give the same sheet.
  bool quickRows = true;
  // Keep the kept sheets' looks (types, formats, hidden rows and columns, merges); then
  // styles.keptFormats must be filled.
  bool keepLooks = false;
  bool dropEmptyCells = false;  // DecodeOptions::dropEmptyCells
  // Shared strings holding a character XML 1.0 forbids, in item order; none when null.
  const std::vector<ForbiddenItem>* forbiddenItems = nullptr;
};

// Reads the worksheet part `part` (XML `bytes`) into `sheet`, whose name is already set, its
// cells into `book`'s cell chunks from where `cells` stands (the same fill for every worksheet
// of the workbook). With `keep` false the part is read as strictly but no row is stored. Cell
// texts are views into the shared strings or `book`'s text store, never into `bytes`, which
// may go once this returns. A failure says where in the part and, where known, which row and cell.
DecodeFailure readWorksheet(const WorksheetContext& context, std::string_view part, std::string_view bytes, bool keep,
                            Workbook& book, CellChunkFill& cells, Sheet& sheet);

struct PartWindow;

// The same, the part read through `window` while it inflates. Texts are kept in `book`'s text
// store as above. When the reading may have been misled by the window (a failure of the XML
// before the part's end) `readAgain` is set and the caller reads the part whole instead, from
// the sheet and the cell fill as they were; when the part fails to inflate the reading just
// stops (windowFailed says so). Either way the returned failure is then to be ignored.
DecodeFailure readWorksheetWindowed(const WorksheetContext& context, std::string_view part, PartWindow& window,
                                    bool keep, Workbook& book, CellChunkFill& cells, Sheet& sheet, bool& readAgain);

// A cell reference's column ("B7" -> 1) and row (7); false when it is none (letters A-XFD,
// then a row number 1-1048576).
bool readCellReference(std::string_view reference, std::int64_t& column, std::int64_t& row);

}  // namespace langexport
