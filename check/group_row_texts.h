#pragma once
// The texts of several value columns of one data row, with their key, in one walk over its
// cells: for each column exactly what rowTexts (rules/row_texts.h) gives for that column and
// the key column, which a language group would otherwise ask for once per column.
#include <cstdint>
#include <span>

#include "rules/row_texts.h"

namespace langexport {

// `out[c]` is rowTexts(row, {keyColumn, columns[c]}) for each c (out.size() == columns.size(),
// at most 64). Views into the row's cells.
void groupRowTexts(const Row& row, std::int64_t keyColumn, std::span<const std::int64_t> columns,
                   std::span<RowTexts> out);

}  // namespace langexport
