#pragma once
// Which cells of a data row give its key and value: the one rule for the export and
// for checking what it would write. Inline, as it runs for every data row.
#include <cstdint>
#include <string>
#include <string_view>

#include "workbook/row_columns.h"
#include "workbook/workbook.h"

namespace langexport {

// Columns of the key and value texts; -1 when not found.
struct ColumnPositions {
  std::int64_t keyColumn = -1;
  std::int64_t valueColumn = -1;
  bool operator==(const ColumnPositions&) const = default;
};

// Whether the text is nothing but "\n" and "\r\n", so that nothing stays once line breaks go.
// Inline, and settled by the first byte for almost every text: it runs for every cell a
// row's walk meets.
bool cleansToNothingWalked(std::string_view text);  // the whole walk; cleansToNothing's twin
inline bool cleansToNothing(std::string_view text) {
  return text.empty() || ((text.front() == '\n' || text.front() == '\r') && cleansToNothingWalked(text));
}

// The text with every "\n" and "\r\n" removed; a lone "\r" stays: what the table gets of it.
std::string cleanValue(std::string_view text);

// The key and value texts of a data row, before their line breaks are removed. A later cell
// at the same column replaces an earlier one until the walk stops: once the key shows and
// the value shows or its column is passed. Views into the row's cells.
struct RowTexts {
  std::string_view key;
  std::string_view value;
};

// The walk itself, cell by cell: the rule, and what rowTexts is held to.
inline RowTexts rowTextsWalked(const Row& row, ColumnPositions p) {
  RowTexts texts;
  bool keyShown = false;
  bool valueShown = false;
  for (RowColumns walk(row); walk.next();) {
    const std::int64_t column = walk.column();
    if (column == p.keyColumn) {
      texts.key = walk.cell().value;
      keyShown = !cleansToNothing(texts.key);
    }
    if (column == p.valueColumn) {
      texts.value = walk.cell().value;
      valueShown = !cleansToNothing(texts.value);
    }
    if (keyShown && (valueShown || column > p.valueColumn)) break;
  }
  return texts;
}

// The same answer. Where no cell up to both columns has an Index or a span, each of them
// stands at its own place, so the texts are the cells there; and once both show (or the
// key shows after the value's column) the walk stops at the later column, so no cell after
// can replace them. Otherwise the walk decides.
inline RowTexts rowTexts(const Row& row, ColumnPositions p) {
  const std::int64_t last = p.keyColumn > p.valueColumn ? p.keyColumn : p.valueColumn;
  if (p.keyColumn >= 0 && p.valueColumn >= 0 && last < static_cast<std::int64_t>(row.cells().size())) {
    const Cell* cells = row.cells().data();
    std::int64_t k = 0;
    while (k <= last && cells[k].index <= 0 && cells[k].mergeAcross <= 0) ++k;
    if (k > last) {
      const RowTexts texts{cells[p.keyColumn].value, cells[p.valueColumn].value};
      if (!cleansToNothing(texts.key) && (p.valueColumn < p.keyColumn || !cleansToNothing(texts.value))) return texts;
    }
  }
  return rowTextsWalked(row, p);
}

}  // namespace langexport
