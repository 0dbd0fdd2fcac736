#pragma once
// The decoder's failure as the run reports it: the XML line, and, for a designer who
// cannot find an XML line in Excel, where in the workbook decoding stopped and, for a
// file saved in another format, what it is.
#include <string>
#include <string_view>

#include "workbook/decode_workbook.h"

namespace langexport {

// "XML syntax error on line N: <reason>" (or "EOF"), then " (at <sheet>!<cell>)" (or
// "!<row>:<row>" for a row, " (in worksheet <sheet>)" for a worksheet) when decoding stopped
// inside a worksheet, then "; <what the file is>: save it again as XML Spreadsheet 2003" when
// its first bytes show another format. One line: texts from the file are escaped.
std::string decodeReport(std::string_view bytes, const DecodeFailure& failure);

}  // namespace langexport
