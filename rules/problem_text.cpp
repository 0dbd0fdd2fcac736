/*
 * Words each kind of problem for printing and decides which kinds stop the run. Path and detail
 * are escaped first, then the switch picks the sentence around them.
 */
#include "rules/problem.h"

#include "config/paths.h"
#include "text/escape.h"

namespace langexport {

std::string problemText(const Problem& problem) {
  // Paths and names come from the list and the mapping workbook: each report stays one line.
  const std::string path = escaped(problem.path, EscapeMode::RunReport);
  const std::string detail = escaped(problem.detail, EscapeMode::RunReport);
  switch (problem.kind) {
    case ProblemKind::MappingWorkbookUnreadable:
    case ProblemKind::MappingWorkbookUndecodable:
      // The path is not printed here, so the detail has to say which file is meant.
      return "error: " + detail;
    case ProblemKind::MappingWorkbookEmpty:
      return "error: " + path + ": the workbook holds no worksheet";
    case ProblemKind::ShortMappingRow:
      // Path "m.xml" and detail "7" give "error: m.xml: mapping row 7 has fewer than five cells;
      // skipped".
      return "error: " + path + ": mapping row " + detail + " has fewer than five cells; skipped\n";
    case ProblemKind::WorkbookListUnreadable:
    case ProblemKind::WorkbookUnreadable:
    case ProblemKind::TableUnwritable:
      return "error: " + detail + "\n";
    case ProblemKind::WorkbookListNotUtf8:
      return "error: " + path + ": " + detail + "; save it as UTF-8 and run again (nothing was exported)\n";
    case ProblemKind::WorkbookUndecodable:
      return "error: decode " + path + ": " + detail + "\n";
    case ProblemKind::TableNameOutside:
      return "error: table name \"" + detail + "\" leads outside " + std::string(kTableDir) +
             "; its rows are dropped\n";
    case ProblemKind::TablesNotReplaced:
      return "error: no table was replaced, since not every table could be written whole\n";
    case ProblemKind::TablesKept:
      return "note: the tables that " + path + " feeds keep their old text: " + detail + "\n";
    case ProblemKind::TableUnopenable:
      return "文件打开失败 " + detail + "\n";
  }
  // Every enumerator returns from its case above, so this serves only a value outside them.
  return "error: " + detail + "\n";
}

// These three kinds are the ones whose texts lack a line end; a kind added here needs its text in
// problemText to match.
bool problemEndsRun(ProblemKind kind) {
  return kind == ProblemKind::MappingWorkbookUnreadable || kind == ProblemKind::MappingWorkbookUndecodable ||
         kind == ProblemKind::MappingWorkbookEmpty;
}

}  // namespace langexport
