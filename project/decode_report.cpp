#include "project/decode_report.h"

#include "workbook/cell_address.h"
#include "workbook/file_format.h"
#include "text/escape.h"
#include "xml/reader.h"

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

// The run names a file of another format; an empty or plain text file it reports by the
// decoder's text alone, as it always has.
std::string whatTheFileIs(const DecodeFailureFacts& facts) {
  if (facts.trouble != DecodeTrouble::OtherFormat) return "";
  const FileFormat& format = facts.format;
  switch (format.kind) {
    case FileKind::LooksLikeXml:
    case FileKind::Empty:
    case FileKind::PlainText:
      return "";
    case FileKind::ZipArchive:
      return "the file is a zip archive but no Excel workbook (an .ods or .docx file?)";
    case FileKind::OleCompoundFile:
      return "the file is an OLE compound file (an .xls workbook, or an .xlsx saved with a password)";
    case FileKind::Utf16Text:
      return "the file is UTF-16 text";
    case FileKind::OtherEncoding:
      return "the file is text declared in the encoding " + quoted(format.encoding, EscapeMode::FileBytes);
  }
  return "";
}

}  // namespace

DecodeFailureFacts decodeFailureFacts(std::string_view bytes, const DecodeFailure& failure) {
  DecodeFailureFacts facts;
  facts.format = fileFormat(bytes);
  if (!failure.inArchive && !failure.noElement) facts.line = xmlLineAt(bytes, failure.offset);
  // A zipped workbook's own failures name the part; only a zip of something else is another format.
  if (failure.inArchive && !failure.noWorkbook) {
    facts.trouble = DecodeTrouble::InArchive;
  } else if (facts.format.kind == FileKind::Empty) {
    facts.trouble = DecodeTrouble::Empty;
  } else if (facts.format.kind != FileKind::LooksLikeXml) {
    facts.trouble = DecodeTrouble::OtherFormat;
  } else {
    facts.trouble = failure.cutShort ? DecodeTrouble::CutShort : DecodeTrouble::InXml;
  }
  return facts;
}

std::string decodeReport(std::string_view bytes, const DecodeFailure& failure) {
  std::string report = describeDecodeFailure(bytes, failure) + whereItStopped(failure);
  const DecodeFailureFacts facts = decodeFailureFacts(bytes, failure);
  const FileFormat& format = facts.format;
  const std::string what = whatTheFileIs(facts);
  if (what.empty()) return report;
  // Files that a save as .xlsx mends are told so; text in another encoding only needs UTF-8.
  const bool xlsxWillDo = format.kind == FileKind::ZipArchive || format.kind == FileKind::OleCompoundFile;
  report += "; " + what + (xlsxWillDo ? ": save it again as .xlsx or XML Spreadsheet 2003" : ": save it again as XML Spreadsheet 2003");
  return report;
}

}  // namespace langexport
