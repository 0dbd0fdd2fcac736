#pragma once
// What went wrong in a run, as a value. Every stage of the project's loading and export
// returns these; problemText is the one place that turns them into the printed texts, and
// problemEndsRun the one place that says which of them stop the run.
#include <string>

namespace langexport {

enum class ProblemKind {
  MappingWorkbookUnreadable,   // detail: the read failure text
  MappingWorkbookUndecodable,  // detail: the decoder's failure text
  MappingWorkbookEmpty,        // path: the mapping workbook; it holds no worksheet
  ShortMappingRow,             // path: the mapping workbook; detail: the row number
  WorkbookListUnreadable,      // detail: the read failure text
  WorkbookListNotUtf8,         // path: the list; detail: which line, and what it looks like
  WorkbookUnreadable,          // detail: the read failure text
  WorkbookUndecodable,         // path: the workbook; detail: the decoder's failure text
  TableNameOutside,            // detail: the table name
  TableUnopenable,             // detail: the open failure text
  TableUnwritable,             // detail: the write, close or replace failure text
  TablesNotReplaced,           // some table could not be written whole, so none was replaced
  TablesKept,                  // path: a workbook that could not be read; detail: the tables it feeds
};

struct Problem {
  ProblemKind kind;
  std::string path;    // the file it concerns, as the run names it; may be empty
  std::string detail;  // what the kind needs besides the path
};

// The exact text the run prints for `problem`, its line end included where it has one
// (the reports that end the run have none). One line: path and detail are escaped (RunReport).
std::string problemText(const Problem& problem);

// Whether the run stops once this is reported: only the mapping workbook's failures,
// since without mappings there is nothing to export.
bool problemEndsRun(ProblemKind kind);

}  // namespace langexport
