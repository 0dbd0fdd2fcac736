#pragma once
// What the check asks of a worksheet part beside its texts (SheetLooks): each cell's kind of
// value and number format, hidden rows and columns, merged cells. Read only when asked.
#include <cstdint>
#include <string_view>

#include "workbook/cell_look.h"
#include "xlsx/styles.h"

namespace langexport {

// The look of a cell of type `t` and style `s` whose value is `value`: its formats are
// `styles.keptFormats` and `styles.shownAs`, which must be filled.
CellLook cellLookOf(std::string_view type, std::int64_t style, std::string_view value, const DateStyles& styles);

// Whether an xsd:boolean attribute (`hidden`) says true.
bool isTrueText(std::string_view text);

// The columns a `<col min max>` names (1-based, min <= max <= 16384), as a span; false when
// they are no usable range.
bool readColumnRange(std::string_view min, std::string_view max, ColumnSpan& out);

// A `<mergeCell ref="A13:B14">`'s area; false when the reference is no range.
bool readMergedArea(std::string_view reference, MergedArea& out);

}  // namespace langexport
