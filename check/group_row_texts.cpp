#include "check/group_row_texts.h"

namespace langexport {

namespace {

// rowTexts's quick answer for every column at once: where no cell up to the last column has
// an Index or a span, each text is the cell at its place once the key shows and the value
// shows (or stands before the key). False, with `out` left to the walk, where any column's
// walk would go on past its place.
bool textsAtTheirPlaces(const Row& row, std::int64_t keyColumn, std::span<const std::int64_t> columns,
                        std::span<RowTexts> out) {
  if (keyColumn < 0) return false;
  std::int64_t last = keyColumn;
  for (const std::int64_t column : columns) {
    if (column < 0) return false;
    last = column > last ? column : last;
  }
  if (last >= static_cast<std::int64_t>(row.cells().size())) return false;
  const Cell* cells = row.cells().data();
  for (std::int64_t k = 0; k <= last; ++k) {
    if (cells[k].index > 0 || cells[k].mergeAcross > 0) return false;
  }
  const std::string_view key = cells[keyColumn].value;
  if (cleansToNothing(key)) return false;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string_view value = cells[columns[c]].value;
    if (columns[c] > keyColumn && cleansToNothing(value)) return false;
    out[c] = RowTexts{key, value};
  }
  return true;
}

}  // namespace

// rowTextsWalked for every column at once: each column's walk stops on its own rule, and
// the one walk ends when all have stopped.
void groupRowTexts(const Row& row, std::int64_t keyColumn, std::span<const std::int64_t> columns,
                   std::span<RowTexts> out) {
  if (textsAtTheirPlaces(row, keyColumn, columns, out)) return;
  const std::size_t n = columns.size();
  std::uint64_t keyShown = 0;
  std::uint64_t valueShown = 0;
  std::uint64_t stopped = 0;
  const std::uint64_t all = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  for (std::size_t c = 0; c < n; ++c) out[c] = RowTexts{};
  for (RowColumns walk(row); walk.next() && stopped != all;) {
    const std::int64_t column = walk.column();
    const std::string_view text = walk.cell().value;
    const bool atKey = column == keyColumn;
    const bool keyHasText = atKey && !cleansToNothing(text);
    bool valueHasText = false;
    bool valueHasTextKnown = false;
    for (std::size_t c = 0; c < n; ++c) {
      const std::uint64_t bit = std::uint64_t{1} << c;
      if ((stopped & bit) != 0) continue;
      if (atKey) {
        out[c].key = text;
        keyShown = keyHasText ? keyShown | bit : keyShown & ~bit;
      }
      if (column == columns[c]) {
        if (!valueHasTextKnown) {
          valueHasText = !cleansToNothing(text);
          valueHasTextKnown = true;
        }
        out[c].value = text;
        valueShown = valueHasText ? valueShown | bit : valueShown & ~bit;
      }
      if ((keyShown & bit) != 0 && ((valueShown & bit) != 0 || column > columns[c])) stopped |= bit;
    }
  }
}

}  // namespace langexport
