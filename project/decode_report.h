#pragma once
// The decoder's failure as every command reports it. What the failure is (a file in another
// format, an empty file, a zipped workbook's part, XML cut short, a wrong byte at a line) is
// decided here once, on what fileFormat says the file is; the run words it as below, and the
// check and the watch word the same decision in the designer's language.
#include <cstdint>
#include <string>
#include <string_view>

#include "workbook/decode_workbook.h"
#include "workbook/file_format.h"

namespace langexport {

enum class DecodeTrouble {
  OtherFormat,  // no workbook the tool reads: `format` says what it is (a zip of another document included)
  Empty,        // no bytes but white space: the file is being saved, or was cut off at its start
  InArchive,    // a zipped workbook failed in one of its parts, or in the archive itself
  CutShort,     // the XML ends before the document does: the file is being saved, or was cut short
  InXml,        // a wrong byte or construct of the XML, at `line`
};

struct DecodeFailureFacts {
  DecodeTrouble trouble = DecodeTrouble::InXml;
  FileFormat format;      // what the file's first bytes show
  std::int64_t line = 0;  // the XML line of the file where decoding stopped; 0 in an archive or with no element
};

// The one decision, for a failed decoding of `bytes`.
DecodeFailureFacts decodeFailureFacts(std::string_view bytes, const DecodeFailure& failure);

// "XML syntax error on line N: <reason>" (or "EOF"), then " (at <sheet>!<cell>)" (or
// "!<row>:<row>" for a row, " (in worksheet <sheet>)" for a worksheet) when decoding stopped
// inside a worksheet, then "; <what the file is>: save it again as XML Spreadsheet 2003" when
// its first bytes show another format. One line: texts from the file are escaped.
std::string decodeReport(std::string_view bytes, const DecodeFailure& failure);

}  // namespace langexport
