#pragma once
// The .xlsx twin of an XML Spreadsheet 2003 workbook, as Excel would save it: the same
// worksheets, rows, cells and texts; strings shared (`<si><t>`, rich text as runs), numbers
// and formulas' cached results as stored, styles, merged cells and column widths carried over.
#include <cstddef>
#include <string>

namespace pugi {
class xml_document;
}

namespace genproject {

// How the worksheets hold their plain texts: shared, as Excel saves them; each in its cell as
// a formula's string value (`t="str"`, as SheetJS writes them); or as an inline string
// (`t="inlineStr"`, as openpyxl's write-only mode writes them). The latter two write rows
// without spans or heights' descent. Rich texts stay shared in every layout.
enum class TwinLayout { Excel, StringValues, InlineStrings };

// Writes the twin of the parsed workbook `doc` to `path`; returns the archive's size.
std::size_t writeXlsxTwin(const pugi::xml_document& doc, const std::string& path,
                          TwinLayout layout = TwinLayout::Excel);

}  // namespace genproject
