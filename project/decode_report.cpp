/*
 * Builds the failure report by adding to describeDecodeFailure's text, first the place in the
 * workbook, then what the bytes turn out to be and how to save them again. An empty string from
 * either helper means it has nothing to add, and without a description of the file the advice is
 * left off too.
 */
#include "project/decode_report.h"

#include "workbook/cell_address.h"
#include "workbook/file_format.h"
#include "text/escape.h"

namespace langexport {
namespace {

std::string whereItStopped(const DecodeFailure& failure) {
  if (!failure.inSheet) return "";
  const std::string sheet = escaped(failure.sheetName, EscapeMode::FileBytes);
  // Zero or less means no row is known, so the sheet is named alone.
  if (failure.rowNumber <= 0) return " (in worksheet " + sheet + ")";
  const std::string row = std::to_string(failure.rowNumber);
  // A negative column means only the row is known: sheet S, row 7 gives " (at S!7:7)".
  if (failure.column < 0) return " (at " + sheet + "!" + row + ":" + row + ")";
  return " (at " + sheet + "!" + cellAddress(failure.column, failure.rowNumber) + ")";
}

std::string whatTheFileIs(std::string_view bytes, const DecodeFailure& failure) {
  const FileFormat format = fileFormat(bytes);
  switch (format.kind) {
    case FileKind::LooksLikeXml:
      return "";
    case FileKind::ZipArchive:
      // A zipped workbook's own failures name the part; only a zip of something else needs saying.
      if (failure.inArchive && !failure.noWorkbook) return "";
      return "the file is a zip archive but no Excel workbook (an .ods or .docx file?)";
    case FileKind::OleCompoundFile:
      return "the file is an OLE compound file (an .xls workbook, or an .xlsx saved with a password)";
    case FileKind::Utf16Text:
      return "the file is UTF-16 text";
    case FileKind::OtherEncoding:
      return "the file is text declared in the encoding " + quoted(format.encoding, EscapeMode::FileBytes);
  }
  // Reached only by a kind that matches no case above; like XML, it adds nothing to the report.
  return "";
}

}  // namespace

std::string decodeReport(std::string_view bytes, const DecodeFailure& failure) {
  std::string report = describeDecodeFailure(bytes, failure) + whereItStopped(failure);
  const FileFormat format = fileFormat(bytes);
  const std::string what = whatTheFileIs(bytes, failure);
  if (what.empty()) return report;
  // Files that a save as .xlsx mends are told so; text in another encoding only needs UTF-8.
  const bool xlsxWillDo = format.kind == FileKind::ZipArchive || format.kind == FileKind::OleCompoundFile;
  report += "; " + what + (xlsxWillDo ? ": save it again as .xlsx or XML Spreadsheet 2003" : ": save it again as XML Spreadsheet 2003");
  return report;
}

}  // namespace langexport
