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

// Writes the twin of the parsed workbook `doc` to `path`; returns the archive's size.
std::size_t writeXlsxTwin(const pugi::xml_document& doc, const std::string& path);

}  // namespace genproject
