#pragma once
// One worksheet row as Excel writes it: only stored cells, a cell after skipped
// columns (or after a merged cell) carrying its column in ss:Index.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "out_file.h"
#include "rng.h"
#include "testkit/workbook_xml.h"

namespace genproject {

using DataType = langexport::testkit::DataType;

struct CellSpec {
  int pos = 0;                 // 0-based column
  int merge = 0;               // ss:MergeAcross
  std::string_view style;      // ss:StyleID, empty for none
  DataType type = DataType::None;
  std::string text;            // String/Number text, or Rich markup as written
  std::string formula;         // ss:Formula, empty for none
  std::string comment;         // comment text, empty for none
};

// Lets a few cells span the empty columns that follow them in this row.
void addMerges(Rng& r, std::vector<CellSpec>& cells, int columnCount, unsigned permille);

// Writes <Row ...> with the cells, which must be in ascending column order; `rowIndex`
// above 0 is written as the row's ss:Index, before `rowAttributes`.
void writeRow(OutFile& o, const std::vector<CellSpec>& cells, std::string_view rowAttributes,
              std::int64_t rowIndex = 0);

// Rich-text markup for a Data element: runs in bold, italic or colour around plain text.
std::string richMarkup(Rng& r, const std::string& plain);

}  // namespace genproject
