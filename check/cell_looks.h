#pragma once
// Cells the game gets otherwise than Excel shows them to the designer: formula errors,
// numbers shown as percentages, dates or with leading zeros, hidden rows and columns, and
// key cells under a merge. Read from a sheet decoded with keepLooks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "rules/row_texts.h"
#include "platform/language.h"
#include "workbook/workbook.h"

namespace langexport {

// One mapping's key and value columns with their headers, as the worksheet stage found them.
struct MappedColumns {
  ColumnPositions columns;
  std::string_view keyHeader;
  std::string_view valueHeader;
};

// The findings of `sheet`'s looks in the key and value columns of `mapped`, each column
// once however many mappings read it: formula errors one by one; numbers shown otherwise
// once per column and kind; hidden rows whose texts are exported as runs of rows; hidden
// key and value columns.
std::vector<Finding> cellLookFindings(MessageLanguage language, std::string_view file, const Sheet& sheet,
                                      const std::vector<MappedColumns>& mapped);

// The address of the merged cell that covers column `column` of the row at `position`
// without standing there itself (from above or from the left); empty when none does.
std::string mergeCovering(const Sheet& sheet, std::size_t position, std::int64_t column);

}  // namespace langexport
