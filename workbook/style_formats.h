#pragma once
// The number format of each style of an XML Spreadsheet 2003 workbook, read from its Styles
// ahead of the worksheets: what a cell's StyleID makes Excel show.
#include <string_view>
#include <unordered_map>

#include "workbook/workbook.h"

namespace langexport {

// A style's NumberFormat's Format (or its parent's) and what it shows a number as.
struct StyleFormat {
  std::string_view format;
  NumberLook shownAs = NumberLook::Plain;
};

// Each style's format by its ID; styles without one are left out.
using StyleFormats = std::unordered_map<std::string_view, StyleFormat>;

// Reads the Styles element that stands before the first worksheet of `bytes`. Texts are
// views into `bytes` or copies in `book`'s text store. Malformed XML ends the reading
// quietly: the decoder reports it.
StyleFormats readStyleFormats(std::string_view bytes, Workbook& book);

// The format of style `id`; empty and Plain when the style is unknown or has none.
StyleFormat formatOfStyle(const StyleFormats& styles, std::string_view id);

}  // namespace langexport
