#pragma once
// The workbook part: its sheets in order, with names and relationship ids, and its date system.
#include <string>
#include <string_view>
#include <vector>

#include "workbook/decode_workbook.h"

namespace langexport {

struct SheetEntry {
  std::string name;
  std::string relationshipId;
  std::size_t offset = 0;  // of its <sheet> tag in the part, for a failure's line
};

struct WorkbookSheets {
  std::vector<SheetEntry> sheets;
  bool date1904 = false;
};

DecodeFailure readWorkbookSheets(std::string_view part, std::string_view bytes, WorkbookSheets& out);

}  // namespace langexport
