/*
 * Turns a row's cell specs into worksheet XML and makes the random variations in it. Merges have
 * to be added before the row is written, because a cell's span decides whether the next cell names
 * its column.
 */
#include "cells.h"

namespace genproject {

void addMerges(Rng& r, std::vector<CellSpec>& cells, int columnCount, unsigned permille) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The last cell is bounded by the column count instead of a neighbour. Cells at 0 and 3 leave
    // 3 - 0 - 1 = 2 free columns.
    int next = i + 1 < cells.size() ? cells[i + 1].pos : columnCount;
    int free = next - cells[i].pos - 1;
    if (free > 0 && r.permille(permille)) cells[i].merge = free > 1 ? r.between(1, 2) : 1;
  }
}

void writeRow(OutFile& o, const std::vector<CellSpec>& cells, std::string_view rowAttributes,
              std::int64_t rowIndex) {
  langexport::testkit::XmlRow row;
  row.index = rowIndex;
  row.attributes = rowAttributes;
  int expected = 0;
  for (const CellSpec& c : cells) {
    // Zero means that no index is needed. Unmerged cells at 0, 1 and 4 get 0, 0 and 5, as ss:Index
    // counts from 1.
    const std::int64_t index = c.pos != expected ? c.pos + 1 : 0;
    row.cells.push_back({c.text, index, c.type, c.merge, std::string(c.style), c.formula, c.comment});
    // Excel names the column again after a merged cell, so both ways of counting
    // columns (with or without the span) agree on every later cell.
    expected = c.merge > 0 ? -1 : c.pos + 1;
  }
  langexport::testkit::appendRow(o.pending(), langexport::testkit::kExcelLayout, row);
  o.settle();
}

std::string richMarkup(Rng& r, const std::string& plain) {
  static constexpr const char* kOpen[] = {"<B>", "<I>", "<U>", "<Font html:Color=\"#FF0000\">",
                                          "<B><Font html:Color=\"#0070C0\">", "<Sup>"};
  static constexpr const char* kClose[] = {"</B>", "</I>", "</U>", "</Font>", "</Font></B>", "</Sup>"};
  static constexpr const char* kRuns[] = {"粗体", "红色", "重要", "NEW", "限时", "+20%"};
  std::string s;
  int runs = r.between(1, 3);
  for (int i = 0; i < runs; ++i) {
    // One draw picks both tags, so kOpen and kClose must stay in step.
    std::uint32_t k = r.below(6);
    s += kOpen[k];
    s += kRuns[r.below(6)];
    s += kClose[k];
    if (r.permille(300)) s += "&#10;";
  }
  langexport::testkit::appendEscaped(s, plain);
  return s;
}

}  // namespace genproject
