#include "export/sheet_export.h"

#include "rules/sheet_layout.h"
#include "workbook/row_columns.h"
#include "workbook/sheet_rows.h"

namespace langexport {
namespace {

void appendPosition(std::string& out, std::int64_t position) { out.append(std::to_string(position)); }

}  // namespace

std::string traceLine(std::string_view workbookName, const Sheet& sheet, const SheetMapping& mapping,
                      ColumnPositions p) {
  std::string line;
  line.reserve(workbookName.size() + sheet.name.size() + mapping.keyHeader.size() + mapping.valueHeader.size() +
               mapping.table.size() + 48);
  line.append(workbookName).append(" ").append(sheet.name).append(" ").append(mapping.keyHeader).append(" ");
  appendPosition(line, p.keyColumn);
  line.append(" ").append(mapping.valueHeader).append(" ");
  appendPosition(line, p.valueColumn);
  line.append(" ").append(mapping.table).append("\n");
  return line;
}

std::size_t exportRows(const Sheet& sheet, ColumnPositions p, CsvTable& table) {
  if (!table.isOpen() || rowCount(sheet) <= kFirstDataPosition) return 0;  // nothing would reach the table

  // The texts are cleaned straight into the table's buffer, once the row has given them. Rows
  // without a record hold no text: they would write a lone comma, which is left out below.
  std::size_t lines = 0;
  for (auto row = recordFrom(sheet, kFirstDataPosition); row != sheet.rows.end(); ++row) {
    const auto [key, value] = rowTexts(*row, p);
    char* const start = lineRoom(table, key.size() + value.size() + 2);
    if (start == nullptr) continue;
    char* out = writeCleaned(start, key);
    *out++ = ',';
    out = writeCleaned(out, value);
    // A line of a lone comma carries no text: rows formatted but left empty (a spreadsheet
    // program may save them down to its last row) would otherwise fill a table with them.
    if (out == start + 1) continue;
    *out++ = '\n';
    lineWritten(table, out);
    ++lines;
  }
  return lines;
}

}  // namespace langexport
