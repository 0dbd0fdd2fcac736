#pragma once
// One whole run in the working directory: start line, mapping table, workbook
// list, then every mapping of every mapped worksheet of every selected workbook.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "diff/table_change.h"
#include "export/table_preview.h"

namespace langexport {

// What an export did, for the status lines of a watch.
struct ExportOutcome {
  int exitStatus = 0;  // 0, or 1 when any problem was reported
  int tables = 0;      // tables begun
  std::int64_t rows = 0;  // data lines handed to open tables
  int problems = 0;
  bool abandoned = false;  // stopped before any table was replaced: every table kept its old text
  std::vector<TableChange> changes{};  // with ExportOptions::noteChanges: the tables it replaced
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
  // What each replaced table's new text changes goes to ExportOutcome::changes (the tables
  // read back before they are replaced). Off for the plain run, which does none of it.
  bool noteChanges = false;
};

// The export, start line to last table. Only one export of a project runs at a time; a
// second waits for the first, saying so once on standard error.
ExportOutcome exportProject(const Startup& startup, const ExportOptions& options = {});

// exportProject as the command runs it, stopped by an interrupt; returns the exit status
// (the interrupt's own when it stopped the run).
int runExport(const Startup& startup);

// A table whose text the export would replace, as previewExport finds it.
struct PreviewedTable {
  std::string name;  // as the first mapping to meet it names it
  bool oldExists = false;
  PreviewedText text;
};

// What the export would do, with nothing written: the same reading by the same rules and the
// same reports (given to `reportTo` when set, else printed as the export prints them), but no
// start line, no trace lines, no lock, no new file. `changed` gets every table whose text the
// export would replace, in the order the export meets them.
struct PreviewOutcome {
  int problems = 0;    // reports
  bool ended = false;  // one of them ended the run (the mapping workbook's): nothing was compared
};
PreviewOutcome previewExport(const Startup& startup, const std::function<void(std::string_view)>& reportTo,
                             std::vector<PreviewedTable>& changed);

}  // namespace langexport
