/*
 * Turns the rows of a mapping sheet into a table looked up by worksheet name. One walk classifies
 * each row and hands it to a callback; the builder copies mapping rows into the table, notes the
 * numbers of short rows that hold text and drops blank ones.
 */
#include "rules/mapping_table.h"

namespace langexport {

bool isBlankRow(const Row& row) {
  for (const Cell& cell : row.cells()) {
    if (!cell.value.empty()) return false;
  }
  return true;
}

void forEachMappingSheetRow(const Sheet& sheet, const std::function<void(const MappingSheetRow&)>& visit) {
  RowsInOrder rows(sheet);
  for (std::size_t r = kFirstMappingRow; r < rowCount(sheet); ++r) {
    MappingSheetRow seen;
    seen.row = rows.at(r);
    seen.excelRow = seen.row.number;
    seen.isMapping = isMappingRow(seen.row);
    if (seen.isMapping) {
      // Ordinals up to kTableCell are in range because isMappingRow has counted at least five
      // cells; the declaration needs a sixth, hence its own size test.
      const std::span<const Cell> cells = seen.row.cells();
      seen.sheet = cells[kSheetCell].value;
      seen.keyHeader = cells[kKeyHeaderCell].value;
      seen.valueHeader = cells[kValueHeaderCell].value;
      seen.table = cells[kTableCell].value;
      if (cells.size() > kDeclarationCell) seen.declaration = cells[kDeclarationCell].value;
    }
    visit(seen);
  }
}

MappingTable buildMappingTable(const Workbook& book, std::vector<std::int64_t>& shortRows) {
  MappingTable mappings;
  if (book.sheets.empty()) return mappings;
  forEachMappingSheetRow(book.sheets.front(), [&](const MappingSheetRow& seen) {
    if (!seen.isMapping) {
      if (!isBlankRow(seen.row)) shortRows.push_back(seen.excelRow);
      return;
    }
    // Two rows naming one sheet share an entry, and identical mappings are both kept.
    auto entry = mappings.find(seen.sheet);
    if (entry == mappings.end()) entry = mappings.emplace(std::string(seen.sheet), std::vector<SheetMapping>{}).first;
    entry->second.push_back(
        SheetMapping{std::string(seen.keyHeader), std::string(seen.valueHeader), std::string(seen.table)});
  });
  return mappings;
}

}  // namespace langexport
