#pragma once
// The rules that turn what a zipped workbook stores for a cell into the text that the
// workbook's XML Spreadsheet 2003 file holds in the cell's Data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace langexport {

// Replaces every "_xHHHH_" (four hex digits, either case) in `text` by the character it
// stands for, in place: "_x000D_" is a carriage return, "_x005F_" a literal underscore (so
// "_x005F_x0041_" reads "_x0041_"); two escapes of a UTF-16 pair are one character, half a pair
// alone is U+FFFD. Anything else stays as written. Returns the first character escaped that
// XML 1.0 forbids (a C0 control other than tab, line feed and carriage return, U+FFFE,
// U+FFFF, half a pair alone), which an XML Spreadsheet 2003 file cannot hold either; -1 for none.
std::int32_t decodeCharEscapes(std::string& text);

// Whether XML 1.0 forbids the character `c` in a document.
bool isForbiddenInXml(std::uint32_t c);

// The reason a cell holding such a character fails: "invalid character U+0007 (written _x0007_)".
std::string forbiddenEscapeReason(std::int32_t c);

// Whether `text` might hold such an escape (a quick test before the copy).
inline bool mayHoldCharEscape(std::string_view text) { return text.find("_x") != std::string_view::npos; }

// A stored serial date-time as XML Spreadsheet 2003 writes a DateTime:
// "2026-01-02T00:00:00.000", to the millisecond. In the 1900 system day 1 is 1900-01-01 and
// day 60 the 29 February 1900 that the system counts (day 0 and the days before it count
// back from 1899-12-31, as XML Spreadsheet 2003 writes them); in the 1904 system day 0 is
// 1904-01-01. False (and `out` unchanged) when `serial` is no number or no date a DateTime
// can hold (past 9999-12-31, or before year 0): such a cell is written as the number stored.
bool serialDateText(std::string_view serial, bool date1904, std::string& out);

// A stored number as XML Spreadsheet 2003 holds it: its exponent written with "E"
// ("1.23456789e+22", as scripts store it, is "1.23456789E+22"). `value` itself when it needs
// no change, else the text in `scratch`.
std::string_view numberTextAsStored(std::string_view value, std::string& scratch);

// A date-time stored as ISO text (t="d"), written the same way; false when unreadable.
bool isoDateText(std::string_view iso, std::string& out);

}  // namespace langexport
