#include "export/sheet_export.h"

#include "config/sheet_layout.h"
#include "workbook/row_columns.h"

namespace langexport {
namespace {

void appendPosition(std::string& out, std::int64_t position) { out.append(std::to_string(position)); }

}  // namespace

ColumnPositions findColumns(const Row& header, const SheetMapping& mapping) {
  ColumnPositions p;
  for (RowColumns walk(header); walk.next();) {
    const std::string_view text = walk.cell().value;
    if (p.keyColumn < 0 && text == mapping.keyHeader) p.keyColumn = walk.column();
    if (p.valueColumn < 0 && text == mapping.valueHeader) p.valueColumn = walk.column();
    if (p.keyColumn >= 0 && p.valueColumn >= 0) break;
  }
  return p;
}

ColumnPositions columnsOf(const Sheet& sheet, const SheetMapping& mapping) {
  // A sheet without a header row has no columns to find; it is no failure.
  if (sheet.rows.size() <= kHeaderPosition) return ColumnPositions{};
  return findColumns(sheet.rows[kHeaderPosition], mapping);
}

bool cleansToNothing(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n') continue;
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    return false;
  }
  return true;
}

std::string cleanValue(std::string_view text) {
  std::string out(text.size() + kLineSlack, '\0');
  out.resize(static_cast<std::size_t>(writeCleaned(out.data(), text) - out.data()));
  return out;
}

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
  if (!table.isOpen() || sheet.rows.size() <= kFirstDataPosition) return 0;  // nothing would reach the table

  // The texts are cleaned straight into the table's buffer, once the row has given them.
  std::size_t lines = 0;
  for (std::size_t r = kFirstDataPosition; r < sheet.rows.size(); ++r) {
    const auto [key, value] = rowTexts(sheet.rows[r], p);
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
