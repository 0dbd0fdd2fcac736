#include "workbook/workbook.h"

namespace langexport {

Sheet makeSheet(std::string_view name, const std::vector<std::vector<Cell>>& rows) {
  Sheet sheet;
  sheet.Name = name;
  std::size_t total = 0;
  for (const auto& row : rows) total += row.size();
  // Reserve first so that no span below is left pointing at a moved buffer.
  sheet.cellStore.reserve(total);
  for (const auto& row : rows) sheet.cellStore.insert(sheet.cellStore.end(), row.begin(), row.end());
  std::size_t first = 0;
  for (const auto& row : rows) {
    sheet.Rows.push_back(Row{std::span<const Cell>(sheet.cellStore.data() + first, row.size())});
    first += row.size();
  }
  return sheet;
}

}  // namespace langexport
