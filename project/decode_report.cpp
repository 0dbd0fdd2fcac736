#include "project/decode_report.h"

#include "workbook/cell_address.h"
#include "workbook/file_format.h"
#include "xml/quote.h"

namespace langexport {
namespace {

std::string whereItStopped(const DecodeFailure& failure) {
  if (!failure.inSheet) return "";
  const std::string sheet = escapeFileText(failure.sheetName);
  if (failure.rowNumber <= 0) return " (in worksheet " + sheet + ")";
  const std::string row = std::to_string(failure.rowNumber);
  if (failure.column < 0) return " (at " + sheet + "!" + row + ":" + row + ")";
  return " (at " + sheet + "!" + cellAddress(failure.column, failure.rowNumber) + ")";
}

std::string whatTheFileIs(std::string_view bytes) {
  const FileFormat format = fileFormat(bytes);
  switch (format.kind) {
    case FileKind::LooksLikeXml:
      return "";
    case FileKind::ZipArchive:
      return "the file is a zip archive (an .xlsx workbook)";
    case FileKind::OleCompoundFile:
      return "the file is an OLE compound file (an .xls workbook)";
    case FileKind::Utf16Text:
      return "the file is UTF-16 text";
    case FileKind::OtherEncoding:
      return "the file is text declared in the encoding " + quoteFileText(format.encoding);
  }
  return "";
}

}  // namespace

std::string decodeReport(std::string_view bytes, const DecodeFailure& failure) {
  std::string report = describeDecodeFailure(bytes, failure) + whereItStopped(failure);
  const std::string format = whatTheFileIs(bytes);
  if (!format.empty()) report += "; " + format + ": save it again as XML Spreadsheet 2003";
  return report;
}

}  // namespace langexport
