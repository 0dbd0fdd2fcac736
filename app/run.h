#pragma once
// One whole run in the working directory: start line, mapping table, workbook
// list, then every mapping of every mapped worksheet of every selected workbook.

#include "app/startup.h"

namespace langexport {

// Returns the exit status: 0, or 1 when any problem was reported.
int runExport(const Startup& startup);

}  // namespace langexport
