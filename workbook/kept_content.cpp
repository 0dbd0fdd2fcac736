#include "workbook/kept_content.h"

#include "workbook/file_format.h"

namespace langexport {

std::uint64_t keptContentBytes(const Workbook& book, std::string_view fileBytes) {
  std::uint64_t bytes = book.sharedTextBytes;
  // An XML Spreadsheet 2003 file is held whole while its workbook is used.
  if (!isZipArchive(fileBytes)) bytes += fileBytes.size();
  for (const Sheet& sheet : book.sheets) {
    bytes += sheet.rows.size() * kKeptRowCost;
    for (const Row& row : sheet.rows) {
      bytes += row.cells().size() * kKeptCellCost;
      for (const Cell& cell : row.cells()) bytes += cell.value.size();
    }
  }
  return bytes;
}

}  // namespace langexport
