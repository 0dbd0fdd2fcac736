/*
 * Groups the rows of the mapping workbook's first worksheet by the worksheet name they hold. Rows
 * above kFirstMappingRow are passed over, and a row isMappingRow refuses adds no mapping.
 */
#include "config/mapping_table.h"

namespace langexport {

// A row without cells is blank as well.
bool isBlankRow(const Row& row) {
  for (const Cell& cell : row.cells) {
    if (!cell.value.empty()) return false;
  }
  return true;
}

MappingTable buildMappingTable(const Workbook& book, std::vector<std::int64_t>& shortRows) {
  MappingTable mappings;
  if (book.sheets.empty()) return mappings;
  const Sheet& sheet = book.sheets.front();
  for (std::size_t r = kFirstMappingRow; r < sheet.rows.size(); ++r) {
    const Row& row = sheet.rows[r];
    if (!isMappingRow(row)) {
      if (!isBlankRow(row)) shortRows.push_back(row.number);
      continue;
    }
    const std::span<const Cell> cells = row.cells;
    // A name met again adds to its existing entry, so its mappings keep row order and repeated
    // ones are kept.
    auto entry = mappings.find(cells[kSheetCell].value);
    if (entry == mappings.end()) {
      entry = mappings.emplace(std::string(cells[kSheetCell].value), std::vector<SheetMapping>{}).first;
    }
    entry->second.push_back(SheetMapping{std::string(cells[kKeyHeaderCell].value),
                                         std::string(cells[kValueHeaderCell].value),
                                         std::string(cells[kTableCell].value)});
  }
  return mappings;
}

}  // namespace langexport
