#pragma once
// The XML line a finding's cell stands on in an XML Spreadsheet 2003 workbook, for the forms
// that show one. Cells keep no place of their own (the decoder's records stay small): a
// cell's text, where it lies in the file's bytes as written, tells where its `<Cell>` is.
// Worked out only when a form asks, one finding at a time.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "workbook/workbook.h"

namespace langexport {

// Where the last line was counted to: findings of a worksheet mostly come in file order, so
// each counts on from the one before.
struct LineCursor {
  std::size_t offset = 0;
  std::int64_t line = 1;
};

// The line of the `<Cell>` at Excel row `rowNumber`, column `column` (0-based) of `sheet`,
// decoded from `bytes` (which must still hold them); for a whole row (column < 0), or a cell
// whose text is not in the bytes as written (rewritten, or none), the line of its `<Row>`,
// from any cell of the row that is. 0 when neither is known.
std::int64_t cellLine(std::string_view bytes, const Sheet& sheet, std::int64_t rowNumber, std::int64_t column,
                      LineCursor& cursor);

}  // namespace langexport
