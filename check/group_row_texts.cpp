#include "check/group_row_texts.h"

namespace langexport {

// rowTextsWalked for every column at once: each column's walk stops on its own rule, and
// the one walk ends when all have stopped.
void groupRowTexts(const Row& row, std::int64_t keyColumn, std::span<const std::int64_t> columns,
                   std::span<RowTexts> out) {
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
