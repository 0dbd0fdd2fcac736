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
  bool abandoned = false;  // stopped before any table was replaced: every table kept its old text
};

// How an export is run, beyond what it reads.
struct ExportOptions {
  // Asked between tables and once more before the first table is replaced: once it says so,
  // the export is abandoned and every table keeps its old text.
  std::function<bool()> stopRequested;
  // The start line is followed, on a console only, by the project folder taken when the tool
  // was started below it.
  bool sayProjectFolder = false;
  // Every report ends its line, also where a plain run leaves one without (a watch's status
  // lines follow it).
  bool endEveryReport = false;
};

// The export, start line to last table. Only one export of a project runs at a time; a
// second waits for the first, saying so once on standard error.
ExportOutcome exportProject(const Startup& startup, const ExportOptions& options = {});

// exportProject as the command runs it, stopped by an interrupt; returns the exit status
// (the interrupt's own when it stopped the run).
int runExport(const Startup& startup);

}  // namespace langexport
