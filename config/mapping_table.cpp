#include "config/mapping_table.h"

namespace langexport {
namespace {

constexpr std::size_t kFirstMappingRow = 3;  // three rows of titles and headers
constexpr std::size_t kCellsNeeded = 5;      // comment, sheet, key, value, table

bool isBlank(const Row& row) {
  for (const Cell& cell : row.Cells) {
    if (!cell.Value.empty()) return false;
  }
  return true;
}

}  // namespace

MappingTable buildMappingTable(const Excel& book, std::vector<std::size_t>& shortRows) {
  MappingTable s;
  if (book.Worksheets.empty()) return s;
  const Sheet& sheet = book.Worksheets.front();
  for (std::size_t r = kFirstMappingRow; r < sheet.Rows.size(); ++r) {
    const Row& row = sheet.Rows[r];
    if (row.Cells.size() < kCellsNeeded) {
      if (!isBlank(row)) shortRows.push_back(r + 1);
      continue;
    }
    // By ordinal, not by column: Index plays no part in the mapping workbook.
    auto entry = s.find(row.Cells[1].Value);
    if (entry == s.end()) entry = s.emplace(std::string(row.Cells[1].Value), std::vector<VVV>{}).first;
    entry->second.push_back(VVV{std::string(row.Cells[2].Value), std::string(row.Cells[3].Value),
                                std::string(row.Cells[4].Value)});
  }
  return s;
}

}  // namespace langexport
