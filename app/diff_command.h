#pragma once
// `langexport diff`: which texts the export would change, table by table and key by key,
// with nothing written. A look before committing the workbooks.

#include "app/command_line.h"
#include "app/startup.h"

namespace langexport {

// Returns the exit status: 1 when the export would report a problem, else 0 (changes or not).
int runDiff(const CommandLine& line, const Startup& startup);

}  // namespace langexport
