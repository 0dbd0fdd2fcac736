#include "app/run.h"

#include <set>
#include <string>
#include <vector>

#include "app/problem_log.h"
#include "app/start_line.h"
#include "export/csv_table.h"
#include "export/sheet_export.h"
#include "export/table_path.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "project/load_project.h"
#include "project/workbook_pipeline.h"

namespace langexport {
namespace {

// What the export keeps from start to end. `buffer` holds the mapping workbook and the
// list; the selected workbooks come through the pipeline, a few at a time.
struct ExportRun {
  ProblemLog log;
  ReadBuffer buffer;
  MappingTable mappings;
  std::set<std::string> selectedWorkbooks;
  BegunTables begunTables;
  CsvTable table;  // reused by every mapping, with its write buffer
  std::int64_t rows = 0;
};

// Prints the problem; returns whether the run goes on after it.
bool report(ExportRun& run, const Problem& problem) {
  reportProblem(run.log, problemText(problem));
  return !problemEndsRun(problem.kind);
}

bool loadMappingTable(ExportRun& run, const Startup& startup) {
  Workbook book;
  DecodeFailure decoded;
  if (auto problem = loadMappingWorkbook(run.buffer, book, decoded)) {
    const bool goesOn = report(run, *problem);
    // Started outside any project: say where to start, where a person reads it.
    if (problem->kind == ProblemKind::MappingWorkbookUnreadable && !startup.projectFound && run.log.style.interactive) {
      writeConsole(ConsoleStream::Out, projectNotFoundLine(startup));
    }
    return goesOn;
  }
  std::vector<Problem> shortRows;
  run.mappings = loadMappings(book, shortRows);
  for (const Problem& problem : shortRows) report(run, problem);
  return true;
}

void exportMapping(ExportRun& run, std::string_view workbookName, const Sheet& sheet, const SheetMapping& mapping) {
  const ColumnPositions columns = columnsOf(sheet, mapping);
  if (!tableNameStaysInside(mapping.table)) {
    report(run, Problem{ProblemKind::TableNameOutside, "", mapping.table});
    writeConsole(ConsoleStream::Err, traceLine(workbookName, sheet, mapping, columns));
    return;
  }
  beginTableOnce(run.begunTables, mapping.table);
  const std::string path = tablePath(mapping.table);
  const Status opened = openTableForAppend(path, run.table);
  if (!opened.ok()) report(run, Problem{ProblemKind::TableUnopenable, path, opened.error});
  // The trace line comes whether or not the table opened.
  writeConsole(ConsoleStream::Err, traceLine(workbookName, sheet, mapping, columns));
  run.rows += static_cast<std::int64_t>(exportRows(sheet, columns, run.table));
  const Status closed = closeTable(run.table);
  if (!closed.ok()) report(run, Problem{ProblemKind::TableUnwritable, path, closed.error});
}

// Whether the export should end here, between two tables.
bool stopping(const std::function<bool()>& stopRequested) { return stopRequested && stopRequested(); }

// Exports one loaded workbook; false when a stop came before one of its tables.
bool exportWorkbook(ExportRun& run, const LoadedWorkbook& loaded, const std::function<bool()>& stopRequested) {
  if (auto problem = workbookProblem(loaded.load)) report(run, *problem);
  // Whatever decoded completely is exported, even after a failure.
  for (const Sheet& sheet : loaded.book.sheets) {
    const auto mapped = run.mappings.find(sheet.name);
    if (mapped == run.mappings.end()) continue;
    for (const SheetMapping& mapping : mapped->second) {
      if (stopping(stopRequested)) return false;
      exportMapping(run, loaded.name, sheet, mapping);
    }
  }
  return true;
}

}  // namespace

ExportOutcome exportProject(const Startup& startup, const std::function<bool()>& stopRequested) {
  const std::int64_t origin = monotonicNanoseconds();
  const LocalTime now = localNow();
  writeConsole(ConsoleStream::Err, formatStartLine(now, monotonicNanoseconds() - origin + 1));

  ExportRun run;
  run.log.style = reportStyleOfConsole();
  if (loadMappingTable(run, startup)) {
    if (auto problem = loadSelection(run.mappings, run.buffer, run.selectedWorkbooks)) report(run, *problem);
    const std::vector<std::string> names(run.selectedWorkbooks.begin(), run.selectedWorkbooks.end());
    forEachLoadedWorkbook(names, run.mappings, [&run, &stopRequested](const LoadedWorkbook& loaded) {
      return !stopping(stopRequested) && exportWorkbook(run, loaded, stopRequested);
    });
  }
  return ExportOutcome{exitStatus(run.log), static_cast<int>(run.begunTables.texts.size()), run.rows, run.log.count};
}

int runExport(const Startup& startup) { return exportProject(startup).exitStatus; }

}  // namespace langexport
