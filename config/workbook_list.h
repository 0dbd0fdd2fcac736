#pragma once
// The workbook list: "file name:sheet name" lines that select `allFile`, the
// workbook files worth opening because they hold a mapped worksheet.
#include <set>
#include <string>
#include <string_view>

#include "config/mapping_table.h"
#include "platform/read_buffer.h"
#include "platform/status.h"

namespace langexport {

// Adds to `allFile` the file field of every line whose sheet field, with its
// carriage returns removed, is a key of `s`. Set order is byte order, so the run
// visits files the same way every time.
void selectFromList(std::string_view content, const MappingTable& s, std::set<std::string>& allFile);

// Reads the workbook list into `buffer` and selects from whatever was read. The
// status is the read failure, for the run to report.
Status selectWorkbooks(const MappingTable& s, ReadBuffer& buffer, std::set<std::string>& allFile);

}  // namespace langexport
