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

struct WorkbookPart {
  std::vector<SheetEntry> sheets;
  bool date1904 = false;
};

DecodeFailure readWorkbookPart(std::string_view part, std::string_view bytes, WorkbookPart& out);

}  // namespace langexport
