#include "export/sheet_export.h"

#include "platform/console.h"
#include "workbook/next_column.h"

namespace langexport {
namespace {

constexpr std::size_t kHeaderRow = 1;
constexpr std::size_t kFirstDataRow = 3;

void appendPosition(std::string& out, std::int64_t position) { out.append(std::to_string(position)); }

}  // namespace

ColumnPositions findColumns(const Row& header, const SheetMapping& a) {
  ColumnPositions p;
  std::int64_t offset = 0;
  for (std::size_t ordinal = 0; ordinal < header.cells.size(); ++ordinal) {
    const Cell& cell = header.cells[ordinal];
    ColumnStep step = nextColumn(cell, static_cast<std::int64_t>(ordinal), offset);
    offset = step.offset;
    if (p.keyColumn < 0 && cell.value == a.keyHeader) p.keyColumn = step.column;
    if (p.valueColumn < 0 && cell.value == a.valueHeader) p.valueColumn = step.column;
    if (p.keyColumn >= 0 && p.valueColumn >= 0) break;
  }
  return p;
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

std::string traceLine(std::string_view i, const Sheet& ii, const SheetMapping& a, ColumnPositions p) {
  std::string line;
  line.reserve(i.size() + ii.name.size() + a.keyHeader.size() + a.valueHeader.size() + a.table.size() + 48);
  line.append(i).append(" ").append(ii.name).append(" ").append(a.keyHeader).append(" ");
  appendPosition(line, p.keyColumn);
  line.append(" ").append(a.valueHeader).append(" ");
  appendPosition(line, p.valueColumn);
  line.append(" ").append(a.table).append("\n");
  return line;
}

void exportSheet(std::string_view i, const Sheet& ii, const SheetMapping& a, CsvTable& table) {
  // A sheet without a header row has no columns to find; it is no failure.
  ColumnPositions p;
  if (ii.rows.size() > kHeaderRow) p = findColumns(ii.rows[kHeaderRow], a);
  writeConsole(ConsoleStream::Err, traceLine(i, ii, a, p));
  if (!table.file.isOpen()) return;  // nothing would reach the table

  // The texts are cleaned straight into the table's buffer, once the row has given them.
  for (std::size_t r = kFirstDataRow; r < ii.rows.size(); ++r) {
    const Row& row = ii.rows[r];
    std::string_view key;
    std::string_view value;
    bool keyShown = false;  // key is not empty once cleaned
    bool valueShown = false;
    std::int64_t offset = 0;
    for (std::size_t ordinal = 0; ordinal < row.cells.size(); ++ordinal) {
      const Cell& cell = row.cells[ordinal];
      ColumnStep step = nextColumn(cell, static_cast<std::int64_t>(ordinal), offset);
      offset = step.offset;
      if (step.column == p.keyColumn) {
        key = cell.value;
        keyShown = !cleansToNothing(key);
      }
      if (step.column == p.valueColumn) {
        value = cell.value;
        valueShown = !cleansToNothing(value);
      }
      if (keyShown && (valueShown || step.column > p.valueColumn)) break;
    }
    char* out = lineRoom(table, key.size() + value.size() + 2);
    if (out == nullptr) continue;
    out = writeCleaned(out, key);
    *out++ = ',';
    out = writeCleaned(out, value);
    *out++ = '\n';
    lineWritten(table, out);
  }
}

}  // namespace langexport
