#pragma once
// Writes the XML files of a planned project.
#include <string>
#include <vector>

#include "plan.h"

namespace genproject {

// One data workbook at `path`; returns its size in bytes.
std::size_t writeWorkbook(const std::string& path, const WorkbookPlan& workbook);

// The mapping workbook: a title row, a header row, a caption row, then one row per mapping.
std::size_t writeMappingWorkbook(const std::string& path, const std::vector<MappingRow>& rows, std::uint64_t seed);

}  // namespace genproject
