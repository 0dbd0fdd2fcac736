#include "app/run.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "app/problem_log.h"
#include "app/start_line.h"
#include "config/paths.h"
#include "rules/workbook_list.h"
#include "export/csv_table.h"
#include "export/sheet_export.h"
#include "export/table_changes.h"
#include "export/table_commit.h"
#include "export/table_preview.h"
#include "rules/table_path.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/run_lock.h"
#include "project/load_project.h"
#include "project/out_of_memory.h"
#include "project/workbook_pipeline.h"

namespace langexport {
namespace {

// How often a run that waits for another one's lock looks again.
constexpr int kLockRetryMilliseconds = 100;

// What the export keeps from start to end. `buffer` holds the mapping workbook, then the
// list; the selected workbooks come through the pipeline, a few at a time.
struct ExportRun {
  ProblemLog log;
  ReadBuffer buffer;
  MappingTable mappings;
  ListText list;  // the workbook list's text, into `buffer` or its own
  std::set<std::string> selectedWorkbooks;
  std::set<std::string> tableNames;  // every table name a mapping met
  TableSet tables;
  CsvTable table;  // reused by every mapping, with its write buffer
  std::int64_t rows = 0;
  // A look at the export (previewExport): each table's texts, by its number; nothing is
  // written and no trace line printed. Null for the export itself.
  std::deque<PreviewedText>* previews = nullptr;
  const std::function<void(std::string_view)>* reportTo = nullptr;  // else reports are printed
  bool ended = false;  // a report ended the run
};

// Prints the problem; returns whether the run goes on after it.
bool report(ExportRun& run, const Problem& problem) {
  if (run.reportTo != nullptr) {
    ++run.log.count;
    (*run.reportTo)(problemText(problem));
  } else {
    reportProblem(run.log, problemText(problem));
  }
  run.ended = run.ended || problemEndsRun(problem.kind);
  return !problemEndsRun(problem.kind);
}

void trace(const ExportRun& run, const std::string& line) {
  if (run.previews == nullptr) writeConsole(ConsoleStream::Err, line);
}

Status openFor(ExportRun& run, StagedTable& stage) {
  if (run.previews == nullptr) return openTable(stage, run.table);
  if (run.previews->size() <= stage.number) run.previews->resize(stage.number + 1);
  return openPreview(stage, run.table, (*run.previews)[stage.number]);
}

// Whether the export should end here.
bool stopping(const std::function<bool()>& stopRequested) { return stopRequested && stopRequested(); }

// Takes the one lock of the project's exports, waiting (and saying so once) while another
// run holds it. False when a stop came during the wait. Where no lock can be had at all (no
// table folder), the run goes on without one: it cannot write a table there either.
bool lockTables(RunLock& lock, const std::function<bool()>& stopRequested) {
  const std::string path(kRunLockPath);
  for (bool said = false;;) {
    bool busy = false;
    if (!tryTakeRunLock(path, lock, busy).ok() || !busy) return true;
    if (!said) {
      writeConsole(ConsoleStream::Err,
                   "waiting for another export of this project to finish (it holds " + path + ")\n");
      said = true;
    }
    if (sleepUnlessInterrupted(kLockRetryMilliseconds) || stopping(stopRequested)) return false;
  }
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
    trace(run, traceLine(workbookName, sheet, mapping, columns));
    return;
  }
  run.tableNames.insert(mapping.table);
  StagedTable& stage = tableFor(run.tables, mapping.table);
  // Reports name the table's path as this mapping names it.
  const std::string path = tablePath(mapping.table);
  const Status opened = openFor(run, stage);
  if (!opened.ok()) report(run, Problem{ProblemKind::TableUnopenable, path, opened.error});
  // The trace line comes whether or not the table opened.
  trace(run, traceLine(workbookName, sheet, mapping, columns));
  run.rows += static_cast<std::int64_t>(exportRows(sheet, columns, run.table));
  const Status closed = closeTable(run.table);
  if (!closed.ok()) report(run, Problem{ProblemKind::TableUnwritable, path, closed.error});
}

// A workbook that yielded nothing (unreadable, or too broken for one worksheet) must not
// take its rows out of the tables it shares with others: those keep their old text.
void keepTablesFedBy(ExportRun& run, const LoadedWorkbook& loaded) {
  const bool yieldedNothing = !loaded.load.read.ok() || (!loaded.load.decoded.ok() && loaded.book.sheets.empty());
  if (!yieldedNothing) return;
  std::string kept;
  for (const ListLine& line : listLines(run.list.text)) {
    if (!line.fits || line.file != loaded.name) continue;
    const auto mapped = run.mappings.find(sheetNameOf(line.sheetField));
    if (mapped == run.mappings.end()) continue;
    for (const SheetMapping& mapping : mapped->second) {
      if (!tableNameStaysInside(mapping.table)) continue;
      const StagedTable& stage = tableFor(run.tables, mapping.table);
      if (stage.keepOld) continue;  // named already
      if (keepOldText(run.tables, mapping.table)) kept.append(kept.empty() ? "" : ", ").append(stage.path);
    }
  }
  if (!kept.empty()) report(run, Problem{ProblemKind::TablesKept, loaded.load.path, kept});
}

// Exports one loaded workbook; false when a stop came before one of its tables.
bool exportWorkbook(ExportRun& run, const LoadedWorkbook& loaded, const std::function<bool()>& stopRequested) {
  if (auto problem = workbookProblem(loaded.load)) {
    report(run, *problem);
    keepTablesFedBy(run, loaded);
  }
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

// Reads and exports everything; false when a stop came first.
bool exportAll(ExportRun& run, const Startup& startup, const std::function<bool()>& stopRequested) {
  const bool mapped = loadMappingTable(run, startup);
  // Every table the run may write is known now, before any new file is made.
  std::vector<std::string> tableNames;
  for (const auto& [sheetName, mappings] : run.mappings) {
    for (const SheetMapping& mapping : mappings) tableNames.push_back(mapping.table);
  }
  sweepTableFolders(run.tables, tableNames);
  if (!mapped) return true;
  if (auto problem = loadSelection(run.mappings, run.buffer, run.list, run.selectedWorkbooks)) report(run, *problem);
  const std::vector<std::string> names(run.selectedWorkbooks.begin(), run.selectedWorkbooks.end());
  bool whole = true;
  forEachLoadedWorkbook(names, run.mappings, [&run, &stopRequested, &whole](const LoadedWorkbook& loaded) {
    whole = !stopping(stopRequested) && exportWorkbook(run, loaded, stopRequested);
    return whole;
  }, pipelineShapeFor(startup.loaders));
  return whole;
}

}  // namespace

ExportOutcome exportProject(const Startup& startup, const ExportOptions& options) {
  const std::function<bool()>& stopRequested = options.stopRequested;
  const std::int64_t origin = monotonicNanoseconds();
  const LocalTime now = localNow();
  writeConsole(ConsoleStream::Err, formatStartLine(now, monotonicNanoseconds() - origin + 1));
  // Only a person at a console needs telling; redirected output stays as it ever was.
  if (options.sayProjectFolder && isInteractiveConsole(ConsoleStream::Err)) {
    writeConsole(ConsoleStream::Err, projectFolderLine(startup));
  }

  ExportRun run;
  run.log.style = reportStyleOfConsole();
  run.log.style.endEveryLine = options.endEveryReport;
  std::vector<TableChange> changes;
  RunLock lock;
  bool finished = lockTables(lock, stopRequested);
  if (finished) {
    // Killed runs' new files are removed only under the lock: then no run is writing them.
    run.tables.sweepLeftovers = lock.held();
    std::vector<Problem> problems;
    // Asked once, when every new text is whole and before the first table is replaced: the
    // moment both the old tables and the new files stand to be compared.
    std::function<bool()> beforeReplacing = stopRequested;
    if (options.noteChanges) {
      beforeReplacing = [&run, &changes, &stopRequested] {
        changes = changesToBePlaced(run.tables);
        return stopping(stopRequested);
      };
    }
    const bool fitted = runsWithinMemory([&] {
      finished = exportAll(run, startup, stopRequested);
      if (finished) finished = commitTables(run.tables, beforeReplacing, problems);
    });
    if (!fitted || !finished) abandonTables(run.tables);
    for (const Problem& problem : problems) report(run, problem);
    // Out of memory anywhere else than in a workbook's reading ends the export, every table old.
    if (!fitted) {
      reportProblem(run.log, notEnoughMemoryLine("exporting the tables"));
      finished = true;
    }
  }
  releaseRunLock(lock);
  ExportOutcome outcome{exitStatus(run.log), static_cast<int>(run.tableNames.size()), run.rows, run.log.count};
  outcome.abandoned = !finished;
  outcome.changes = std::move(changes);
  return outcome;
}

PreviewOutcome previewExport(const Startup& startup, const std::function<void(std::string_view)>& reportTo,
                             std::vector<PreviewedTable>& changed) {
  ExportRun run;
  run.log.style = reportStyleOfConsole();
  std::deque<PreviewedText> previews;
  run.previews = &previews;
  if (reportTo) run.reportTo = &reportTo;
  exportAll(run, startup, {});
  for (const StagedTable& stage : run.tables.tables) {
    // The tables the export would replace, as commitTables picks them; nothing here can fail
    // to be written whole.
    if (!takesNewText(stage)) continue;
    PreviewedText& text = previews[stage.number];
    if (stage.old.regular && text.newText == text.oldText) continue;
    changed.push_back(PreviewedTable{std::string(tableNameOf(stage.path)), stage.old.regular, std::move(text)});
  }
  return PreviewOutcome{run.log.count, run.ended};
}

int runExport(const Startup& startup) {
  // Without the handler an interrupt would end the run wherever it stands; with it, the run
  // leaves every table as it was, or finishes replacing them.
  const bool handled = installInterruptHandler().ok();
  ExportOptions options;
  if (handled) options.stopRequested = [] { return interruptRequested(); };
  options.sayProjectFolder = true;
  const ExportOutcome outcome = exportProject(startup, options);
  return outcome.abandoned ? interruptExitStatus() : outcome.exitStatus;
}

}  // namespace langexport
