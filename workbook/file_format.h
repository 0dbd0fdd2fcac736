#pragma once
// What a workbook file is, from its first bytes, when it is not an XML Spreadsheet 2003
// document the tool can decode: the usual cause is a workbook saved in another format.
#include <cstddef>
#include <string>
#include <string_view>

namespace langexport {

enum class FileKind {
  LooksLikeXml,     // nothing to say: decode it and see
  ZipArchive,       // "PK\3\4" or an empty archive "PK\5\6": an .xlsx (or other zipped) workbook
  OleCompoundFile,  // D0 CF 11 E0 A1 B1 1A E1: an .xls workbook
  Utf16Text,        // a UTF-16 byte-order mark, or "<?" written in UTF-16 without one
  OtherEncoding,    // an XML declaration naming an encoding that is not UTF-8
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

}  // namespace langexport
