#include "app/run.h"

#include <set>
#include <string>
#include <vector>

#include "app/problem_log.h"
#include "app/start_line.h"
#include "config/mapping_table.h"
#include "config/paths.h"
#include "config/workbook_list.h"
#include "export/csv_table.h"
#include "export/sheet_export.h"
#include "export/table_path.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "workbook/decode_workbook.h"

namespace langexport {
namespace {

// What the run keeps from start to end. `buffer` holds one file at a time, so
// memory stays near the size of the largest workbook; it is never zero-filled.
struct RunState {
  ProblemLog log;
  ReadBuffer buffer;
  MappingTable s;
  std::set<std::string> selectedWorkbooks;
  BegunTables begunTables;
  CsvTable table;  // reused by every mapping, with its write buffer
};

std::string withPrefix(std::string_view text) { return "error: " + std::string(text); }

std::string reportLine(std::string_view text) { return withPrefix(text) + "\n"; }

// Reads the mapping workbook and builds `s`. A failure here ends the run; its
// "error: ..." report has no line end.
bool loadMappingTable(RunState& run) {
  const std::string path(kMappingWorkbookPath);
  Status status = readWholeFile(path, run.buffer);
  if (!status.ok()) {
    reportProblem(run.log, withPrefix(status.error));
    return false;
  }
  Workbook book;
  const DecodeFailure failure = decodeWorkbook(run.buffer.bytes(), book);
  if (!failure.ok()) {
    reportProblem(run.log, withPrefix(describeDecodeFailure(run.buffer.bytes(), failure)));
    return false;
  }
  if (book.sheets.empty()) {
    reportProblem(run.log, withPrefix(path + ": the workbook holds no worksheet"));
    return false;
  }
  std::vector<std::size_t> shortRows;
  run.s = buildMappingTable(book, shortRows);
  for (std::size_t row : shortRows) {
    reportProblem(run.log, reportLine(path + ": mapping row " + std::to_string(row) +
                                      " has fewer than five cells; skipped"));
  }
  return true;
}

void exportMapping(RunState& run, std::string_view i, const Sheet& ii, const SheetMapping& a) {
  if (!tableNameStaysInside(a.table)) {
    reportProblem(run.log, reportLine("table name \"" + a.table + "\" leads outside " +
                                      std::string(kTableDir) + "; its rows are dropped"));
    CsvTable unopened;
    exportSheet(i, ii, a, unopened);
    return;
  }
  beginTableOnce(run.begunTables, a.table);
  const std::string fileName = tablePath(a.table);
  Status opened = openTableForAppend(fileName, run.table);
  if (!opened.ok()) reportProblem(run.log, "文件打开失败 " + opened.error + "\n");
  exportSheet(i, ii, a, run.table);
  Status closed = closeTable(run.table);
  if (!closed.ok()) reportProblem(run.log, reportLine(closed.error));
}

void exportWorkbook(RunState& run, const std::string& i) {
  const std::string path = std::string(kDesignDir) + i;
  Status read = readWholeFile(path, run.buffer);
  if (!read.ok()) reportProblem(run.log, reportLine(read.error));
  // Sheets that no mapping names are still checked but keep no rows.
  const MappingTable& s = run.s;
  SheetFilter keep = [&s](std::string_view name) { return s.find(name) != s.end(); };
  Workbook book;
  const DecodeFailure decoded = decodeWorkbook(run.buffer.bytes(), book, keep);
  // After a failed read the decoder only sees a fragment; one report is enough.
  if (!decoded.ok() && read.ok()) reportProblem(run.log, reportLine("decode " + path + ": " + describeDecodeFailure(run.buffer.bytes(), decoded)));
  // Whatever decoded completely is exported, even after a failure.
  for (const Sheet& ii : book.sheets) {
    auto mapped = s.find(ii.name);
    if (mapped == s.end()) continue;
    for (const SheetMapping& a : mapped->second) exportMapping(run, i, ii, a);
  }
}

}  // namespace

int runExport() {
  const std::int64_t origin = monotonicNanoseconds();
  const LocalTime now = localNow();
  writeConsole(ConsoleStream::Err, formatStartLine(now, monotonicNanoseconds() - origin + 1));

  RunState run;
  if (!loadMappingTable(run)) return exitStatus(run.log);
  Status listed = selectWorkbooks(run.s, run.buffer, run.selectedWorkbooks);
  if (!listed.ok()) reportProblem(run.log, reportLine(listed.error));
  for (const std::string& i : run.selectedWorkbooks) exportWorkbook(run, i);
  return exitStatus(run.log);
}

}  // namespace langexport
