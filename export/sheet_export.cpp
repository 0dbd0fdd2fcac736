#include "export/sheet_export.h"

#include "platform/console.h"
#include "workbook/next_column.h"

namespace langexport {
namespace {

constexpr std::size_t kHeaderRow = 1;
constexpr std::size_t kFirstDataRow = 3;

void appendPosition(std::string& out, std::int64_t position) { out.append(std::to_string(position)); }

}  // namespace

ColumnPositions findColumns(const Row& header, const VVV& a) {
  ColumnPositions p;
  std::int64_t offset = 0;
  for (std::size_t i2 = 0; i2 < header.Cells.size(); ++i2) {
    const Cell& cell = header.Cells[i2];
    ColumnStep step = nextColumn(cell, static_cast<std::int64_t>(i2), offset);
    offset = step.offset;
    if (p.idx < 0 && cell.Value == a.Key) p.idx = step.newIdx;
    if (p.vdx < 0 && cell.Value == a.Desc) p.vdx = step.newIdx;
    if (p.idx >= 0 && p.vdx >= 0) break;
  }
  return p;
}

void appendCleaned(std::string& out, std::string_view text) {
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      out.append(text);
      return;
    }
    std::size_t keep = lf;
    if (keep > 0 && text[keep - 1] == '\r') --keep;
    out.append(text.substr(0, keep));
    text.remove_prefix(lf + 1);
  }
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
  std::string out;
  appendCleaned(out, text);
  return out;
}

std::string traceLine(std::string_view i, const Sheet& ii, const VVV& a, ColumnPositions p) {
  std::string line;
  line.reserve(i.size() + ii.Name.size() + a.Key.size() + a.Desc.size() + a.File.size() + 48);
  line.append(i).append(" ").append(ii.Name).append(" ").append(a.Key).append(" ");
  appendPosition(line, p.idx);
  line.append(" ").append(a.Desc).append(" ");
  appendPosition(line, p.vdx);
  line.append(" ").append(a.File).append("\n");
  return line;
}

void exportSheet(std::string_view i, const Sheet& ii, const VVV& a, CsvTable& table) {
  // A sheet without a header row has no columns to find; it is no failure.
  ColumnPositions p;
  if (ii.Rows.size() > kHeaderRow) p = findColumns(ii.Rows[kHeaderRow], a);
  writeConsole(ConsoleStream::Err, traceLine(i, ii, a, p));
  if (!table.file.isOpen()) return;  // nothing would reach the table

  // The texts are cleaned straight into the table's buffer, once the row has given them.
  for (std::size_t r = kFirstDataRow; r < ii.Rows.size(); ++r) {
    const Row& row = ii.Rows[r];
    std::string_view dd;
    std::string_view vv;
    bool ddShown = false;  // dd is not empty once cleaned
    bool vvShown = false;
    std::int64_t offset = 0;
    for (std::size_t i2 = 0; i2 < row.Cells.size(); ++i2) {
      const Cell& cell = row.Cells[i2];
      ColumnStep step = nextColumn(cell, static_cast<std::int64_t>(i2), offset);
      offset = step.offset;
      if (step.newIdx == p.idx) {
        dd = cell.Value;
        ddShown = !cleansToNothing(dd);
      }
      if (step.newIdx == p.vdx) {
        vv = cell.Value;
        vvShown = !cleansToNothing(vv);
      }
      if (ddShown && (vvShown || step.newIdx > p.vdx)) break;
    }
    std::string* out = lineBuffer(table);
    if (out == nullptr) continue;
    appendCleaned(*out, dd);
    out->push_back(',');
    appendCleaned(*out, vv);
    out->push_back('\n');
    lineWritten(table);
  }
}

}  // namespace langexport
