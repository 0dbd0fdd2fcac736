#pragma once
// XML Spreadsheet 2003 written the way Excel writes it, for tests and benchmarks: the
// prologue, worksheets, tables, rows and cells. Everything appends to a caller's string, so
// that a generator of hundreds of MB can write piece by piece.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace langexport::testkit {

// How the elements are laid out. Excel writes CRLF, one element per line, indented by
// depth; an empty line end writes everything after the declarations on one line, unindented.
struct XmlLayout {
  std::string_view lineEnd = "\r\n";  // "\r\n", "\n" or ""
  bool allNamespaces = true;          // Excel's five namespaces; else only the two read here
};

inline constexpr XmlLayout kExcelLayout{};
inline constexpr XmlLayout kCompactLayout{"", false};

enum class DataType { None, String, Number, Rich, Boolean };

struct XmlCell {
  std::string text;              // String and Number: escaped on output; Rich: markup as written
  std::int64_t index = 0;        // ss:Index (1-based column) when above 0
  DataType type = DataType::String;
  std::int64_t mergeAcross = 0;  // ss:MergeAcross when above 0
  std::string styleId{};         // ss:StyleID when not empty
  std::string formula{};         // ss:Formula when not empty
  std::string comment{};         // a comment as Excel writes one, when not empty
};

struct XmlRow {
  std::vector<XmlCell> cells;
  std::int64_t index = 0;   // ss:Index (1-based row) when above 0, as after rows Excel left out
  std::string attributes{};  // written as given after the Index, e.g. ` ss:Height="27"`

  XmlRow() = default;
  XmlRow(std::initializer_list<XmlCell> list) : cells(list) {}
  explicit XmlRow(std::vector<XmlCell> list) : cells(std::move(list)) {}
};

// `row` standing at Excel row `number`.
XmlRow atRow(std::int64_t number, XmlRow row);

struct XmlSheet {
  std::string name;
  std::vector<XmlRow> rows{};
};

// Text for element content or a double-quoted attribute: & < > " become entities, line
// feeds and carriage returns character references (&#10; is Excel's break inside a cell).
void appendEscaped(std::string& out, std::string_view text);
std::string xmlEscape(std::string_view text);

// The declaration, the application marker and the open root element.
void appendWorkbookStart(std::string& out, const XmlLayout& layout);
void appendWorkbookEnd(std::string& out, const XmlLayout& layout);

// A worksheet's open tag (name escaped) and its close tag.
void appendWorksheetStart(std::string& out, const XmlLayout& layout, std::string_view name);
void appendWorksheetEnd(std::string& out, const XmlLayout& layout);
// A table's open tag with `attributes` written as given (may be empty), and its close tag.
void appendTableStart(std::string& out, const XmlLayout& layout, std::string_view attributes);
void appendTableEnd(std::string& out, const XmlLayout& layout);

// One Row with its cells; a row without cells is written self-closed.
void appendRow(std::string& out, const XmlLayout& layout, const XmlRow& row);
void appendCell(std::string& out, const XmlLayout& layout, const XmlCell& cell);

// A whole workbook: a worksheet with one table per sheet.
std::string workbookXml(const std::vector<XmlSheet>& sheets, const XmlLayout& layout = kExcelLayout);

}  // namespace langexport::testkit
