#pragma once
// An in-memory workbook shaped like what Excel saves as XML Spreadsheet 2003, for timing
// the decoder: declaration, application marker, namespaces, document properties, styles,
// several worksheets of key/text rows with Index gaps, Chinese text, &#10; line breaks,
// rich-text runs and cell comments.
#include <cstddef>
#include <string>

namespace langexport::bench {

// Builds a workbook of about `targetBytes` bytes; the same size always gives the same bytes.
std::string excelLikeWorkbook(std::size_t targetBytes);

}  // namespace langexport::bench
