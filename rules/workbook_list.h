#pragma once
// The workbook list: "file name:sheet name" lines that select `selectedWorkbooks`, the
// workbook files worth opening because they hold a mapped worksheet.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/list_text.h"
#include "rules/mapping_table.h"
#include "platform/read_buffer.h"
#include "platform/status.h"

namespace langexport {

// One line of the workbook list, split as selection splits it.
struct ListLine {
  std::size_t number = 0;       // 1-based
  std::string_view text;        // the whole line, a carriage return before its line feed included
  bool fits = false;            // holds a colon: "file:sheet", anything after a second colon ignored
  std::string_view file;        // the file field exactly as written (spaces, a byte-order mark and all)
  std::string_view sheetField;  // the sheet field, carriage returns still in it
};

// The lines of the list: split at every line feed; a last line without one counts, and empty
// content gives one empty line. Views into `content`.
std::vector<ListLine> listLines(std::string_view content);

// The worksheet name of a sheet field: its carriage returns removed (lists saved with CRLF
// line ends leave one behind, and it is never part of a name).
std::string sheetNameOf(std::string_view sheetField);

// Adds to `selectedWorkbooks` the file field of every line whose sheet field, with its
// carriage returns removed, is a key of `mappings`. Set order is byte order, so the run
// visits files the same way every time.
void selectFromList(std::string_view content, const MappingTable& mappings, std::set<std::string>& selectedWorkbooks);

// Reads the workbook list into `buffer`, its text into `list` (see list_text.h), and adds
// to `selectedWorkbooks` what the list selects. A list that can't be read whole, or whose
// text is not UTF-8, selects nothing: a list read in part would take rows out of tables.
// The status is the read failure, for the run to report; `list.badLine` tells the other.
Status selectWorkbooks(const MappingTable& mappings, ReadBuffer& buffer, ListText& list,
                       std::set<std::string>& selectedWorkbooks);

}  // namespace langexport
