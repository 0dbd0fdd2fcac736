#pragma once
// One whole run in the working directory: start line, mapping table, workbook
// list, then every mapping of every mapped worksheet of every selected workbook.

#include <cstdint>
#include <functional>

#include "app/startup.h"

namespace langexport {

// What an export did, for the status lines of a watch.
struct ExportOutcome {
  int exitStatus = 0;  // 0, or 1 when any problem was reported
  int tables = 0;      // tables begun
  std::int64_t rows = 0;  // data lines handed to open tables
  int problems = 0;
};

// The export, start line to last table. `stopRequested`, when given, is asked before each
// mapping's table: once it says so, the export ends there, every table it wrote whole.
ExportOutcome exportProject(const Startup& startup, const std::function<bool()>& stopRequested = {});

// exportProject as the command runs it; returns the exit status.
int runExport(const Startup& startup);

}  // namespace langexport
