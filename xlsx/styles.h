#pragma once
// Which cell styles show a number as a date or time: from the styles part's cellXfs (by a
// cell's `s`) and number formats, built-in or written in the part.
#include <cstdint>
#include <string_view>
#include <vector>

#include "workbook/decode_workbook.h"

namespace langexport {

struct DateStyles {
  std::vector<bool> isDate;  // by cellXfs position
  bool dateStyle(std::int64_t style) const {
    return style >= 0 && static_cast<std::size_t>(style) < isDate.size() && isDate[static_cast<std::size_t>(style)];
  }
};

// Whether a number format code shows a date or a time: a d, m, y, h or s outside quoted
// text, escapes and brackets (AM/PM and A/P do not count), or an elapsed-time bracket
// ([h], [mm], [ss]).
bool isDateFormatCode(std::string_view code);

// Whether a built-in number format (no code written in the part) is a date or time: 14-22, 45-47.
bool isBuiltInDateFormat(std::int64_t id);

// Reads the styles part `part` (XML `bytes`) into `out`.
DecodeFailure readDateStyles(std::string_view part, std::string_view bytes, DateStyles& out);

}  // namespace langexport
