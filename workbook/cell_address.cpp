#include "workbook/cell_address.h"

#include <algorithm>

namespace langexport {

std::string columnLetters(std::int64_t position) {
  if (position < 0) return {};
  // Bijective base 26: after each letter one is taken off, which also keeps the
  // arithmetic inside int64 at its largest value.
  std::string letters;
  std::int64_t rest = position;
  for (;;) {
    letters += static_cast<char>('A' + rest % 26);
    rest /= 26;
    if (rest == 0) break;
    --rest;
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

std::string cellAddress(std::int64_t position, std::int64_t row) {
  return columnLetters(position) + std::to_string(row);
}

}  // namespace langexport
