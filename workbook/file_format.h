#pragma once
// What a workbook file is, from its first bytes: the one place that tells a zip archive (read
// as .xlsx) from everything else (read as XML Spreadsheet 2003), and that says, when decoding
// fails, what else the file is: the usual cause is a workbook saved in another format.
#include <cstddef>
#include <string>
#include <string_view>

namespace langexport {

enum class FileKind {
  LooksLikeXml,     // nothing to say: decode it and see
  // "PK\3\4", or an empty archive "PK\5\6": an .xlsx (or other zipped) workbook. An empty
  // archive is read as one too, and is then told as a zip archive that holds no workbook.
  ZipArchive,
  OleCompoundFile,  // D0 CF 11 E0 A1 B1 1A E1: an .xls workbook
  Utf16Text,        // a UTF-16 byte-order mark, or "<?" written in UTF-16 without one
  OtherEncoding,    // an XML declaration naming an encoding that is not UTF-8
  Empty,            // no bytes but white space: a file being saved, or one cut off at its start
  PlainText,        // text that does not begin with markup: a CSV or other text file
};

struct FileFormat {
  FileKind kind = FileKind::LooksLikeXml;
  std::string encoding;  // OtherEncoding: the name as declared, raw bytes (quote it with quoted())
};

// The declaration must end within this many bytes to be read; the caller may pass more.
inline constexpr std::size_t kFileFormatPrefix = 1024;

// Looks at no more than the first kFileFormatPrefix bytes of `firstBytes`. The declaration
// counts where the decoder would take it: after an optional UTF-8 byte-order mark and
// XML white space. It is read more leniently than the decoder reads it (blanks around
// '=' allowed), so ask this to explain a failed decoding, not to predict one.
FileFormat fileFormat(std::string_view firstBytes);

// Whether the bytes are a zip archive, read as a zipped workbook: fileFormat's ZipArchive.
bool isZipArchive(std::string_view firstBytes);

}  // namespace langexport
