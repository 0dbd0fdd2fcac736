#pragma once
// What a decoded workbook keeps, in bytes: the measure its memory is budgeted by
// (project/memory_budget.h).
#include <cstdint>
#include <string_view>

#include "workbook/workbook.h"

namespace langexport {

// What each kept cell and each kept row cost beside their texts: their records.
inline constexpr std::uint64_t kKeptCellCost = sizeof(Cell);
inline constexpr std::uint64_t kKeptRowCost = sizeof(Row);
// What each of an .xlsx's shared strings costs beside its text while the workbook is decoded:
// its entry in the strings' index.
inline constexpr std::uint64_t kSharedStringCost = sizeof(std::string_view);

// The kept content of `book`, decoded from `fileBytes`: its kept cells' texts plus
// kKeptCellCost a cell and kKeptRowCost a row, plus what is held for the texts that cells
// view or share: an XML Spreadsheet 2003 file's own bytes (held whole, its texts used where
// they stand), an .xlsx's shared strings and kSharedStringCost each (Workbook::sharedTextBytes).
// One walk of the kept rows.
std::uint64_t keptContentBytes(const Workbook& book, std::string_view fileBytes);

}  // namespace langexport
