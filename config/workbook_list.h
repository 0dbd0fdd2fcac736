#pragma once
// The workbook list: "file name:sheet name" lines that select `selectedWorkbooks`, the
// workbook files worth opening because they hold a mapped worksheet.
#include <set>
#include <string>
#include <string_view>

#include "config/mapping_table.h"
#include "platform/read_buffer.h"
#include "platform/status.h"

namespace langexport {

// Adds to `selectedWorkbooks` the file field of every line whose sheet field, with its
// carriage returns removed, is a key of `mappings`. Set order is byte order, so the run
// visits files the same way every time.
void selectFromList(std::string_view content, const MappingTable& mappings, std::set<std::string>& selectedWorkbooks);

// Reads the workbook list into `buffer` and selects from whatever was read. The
// status is the read failure, for the run to report.
Status selectWorkbooks(const MappingTable& mappings, ReadBuffer& buffer, std::set<std::string>& selectedWorkbooks);

}  // namespace langexport
