#pragma once
// The .xlsx twin of a workbook described for workbookXml, as a spreadsheet program saves it:
// so that one description of a test's workbook serves both formats. Standard library only.
#include <vector>

#include "testkit/workbook_xml.h"
#include "testkit/zip_writer.h"

namespace langexport::testkit {

// The parts (for zipArchive) of an .xlsx holding what workbookXml(sheets) holds: each distinct
// text once in the shared strings (a text with line breaks split into runs at them, as
// LibreOffice writes one), numbers in their cells, a cell of type None as an empty cell,
// ss:Index as the cell's or row's reference and ss:MergeAcross as a merged range. Rich cells,
// styles, formulas and comments are not carried over (a Rich cell stays empty).
std::vector<ZipItem> xlsxTwin(const std::vector<XmlSheet>& sheets);

}  // namespace langexport::testkit
