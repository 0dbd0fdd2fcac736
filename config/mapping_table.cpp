#include "config/mapping_table.h"

namespace langexport {
namespace {

constexpr std::size_t kFirstMappingRow = 3;  // three rows of titles and headers
constexpr std::size_t kCellsNeeded = 5;      // comment, sheet, key, value, table

bool isBlank(const Row& row) {
  for (const Cell& cell : row.cells) {
    if (!cell.value.empty()) return false;
  }
  return true;
}

}  // namespace

MappingTable buildMappingTable(const Workbook& book, std::vector<std::size_t>& shortRows) {
  MappingTable mappings;
  if (book.sheets.empty()) return mappings;
  const Sheet& sheet = book.sheets.front();
  for (std::size_t r = kFirstMappingRow; r < sheet.rows.size(); ++r) {
    const Row& row = sheet.rows[r];
    if (row.cells.size() < kCellsNeeded) {
      if (!isBlank(row)) shortRows.push_back(r + 1);
      continue;
    }
    // By ordinal, not by column: Index plays no part in the mapping workbook.
    auto entry = mappings.find(row.cells[1].value);
    if (entry == mappings.end()) entry = mappings.emplace(std::string(row.cells[1].value), std::vector<SheetMapping>{}).first;
    entry->second.push_back(SheetMapping{std::string(row.cells[2].value), std::string(row.cells[3].value),
                                std::string(row.cells[4].value)});
  }
  return mappings;
}

}  // namespace langexport
