#pragma once
// Which cell styles show a number as a date or time: from the styles part's cellXfs (by a
// cell's `s`) and number formats, built-in or written in the part.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_look.h"
#include "workbook/decode_workbook.h"

namespace langexport {

struct DateStyles {
  std::vector<bool> isDate;  // by cellXfs position
  // Each cellXfs position's number format code (a built-in one written out), for the check;
  // `keptFormats` the same in the workbook's text store, when it asks for looks.
  std::vector<std::string> formatCodes;
  std::vector<std::string_view> keptFormats;
  std::vector<NumberLook> shownAs;  // what each of keptFormats shows a number as
  bool dateStyle(std::int64_t style) const {
    return style >= 0 && static_cast<std::size_t>(style) < isDate.size() && isDate[static_cast<std::size_t>(style)];
  }
};

// Whether a built-in number format (no code written in the part) is a date or time: 14-22,
// 45-47, and the East Asian locales' 27-36 and 50-58 (isDateFormatCode of builtInFormatCode).
bool isBuiltInDateFormat(std::int64_t id);

// The code a built-in number format stands for; the Chinese locale's date formats (27-36,
// 50-58) as a date code; empty for General and ids with no built-in meaning.
std::string_view builtInFormatCode(std::int64_t id);

// Reads the styles part `part` (XML `bytes`) into `out`.
DecodeFailure readDateStyles(std::string_view part, std::string_view bytes, DateStyles& out);

}  // namespace langexport
