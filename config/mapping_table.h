#pragma once
// The mapping table `mappings`: which worksheets to export, by which header texts, into
// which tables. Built once from the mapping workbook, then only looked up.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "workbook/workbook.h"

namespace langexport {

// One mapping of a worksheet: key header, value header, table name.
struct SheetMapping {
  std::string keyHeader;    // header text of the key column
  std::string valueHeader;  // header text of the value column
  std::string table;        // table name: "<table>.csv" in the table folder
  bool operator==(const SheetMapping&) const = default;
};

// Worksheet name to its mappings in row order; looked up with string_view names.
using MappingTable = std::map<std::string, std::vector<SheetMapping>, std::less<>>;

// Reads the first worksheet from its fourth row on; cells are taken by ordinal:
// 1 sheet name, 2 key header, 3 value header, 4 table. Texts are copied, so `book` may go.
// A row of fewer than five cells is skipped; when it is not blank its 1-based row
// number goes to `shortRows` so that the run can report it. No worksheet: empty table.
MappingTable buildMappingTable(const Workbook& book, std::vector<std::size_t>& shortRows);

}  // namespace langexport
