#include "export/table_commit.h"

#include <iterator>
#include <string>

namespace langexport {

void abandonTables(TableSet& tables) {
  for (StagedTable& stage : tables.tables) dropNewText(stage);
}

bool commitTables(TableSet& tables, const std::function<bool()>& stopRequested, std::vector<Problem>& problems) {
  CsvTable scratch;
  for (StagedTable& stage : tables.tables) {
    if (!takesNewText(stage)) continue;
    if (Status finished = finishNewText(stage, scratch); !finished.ok()) {
      problems.push_back(Problem{ProblemKind::TableUnwritable, stage.path, finished.error});
    }
  }
  // One table short of whole would leave the tables out of step with each other: none changes.
  for (const StagedTable& stage : tables.tables) {
    if (stage.failure.ok()) continue;
    abandonTables(tables);
    problems.push_back(Problem{ProblemKind::TablesNotReplaced, "", ""});
    return true;
  }
  if (stopRequested && stopRequested()) {
    abandonTables(tables);
    return false;
  }
  // In the order the run met the tables. A replacement that fails after the checks at the open
  // (something changed under the run) stops the rest: those already replaced stay new, the
  // others old, and the one report names them all; the next run replaces them.
  for (auto stage = tables.tables.begin(); stage != tables.tables.end(); ++stage) {
    if (!takesNewText(*stage)) continue;
    Status placed = placeNewText(*stage, scratch);
    if (placed.ok()) continue;
    std::string left;
    for (auto rest = std::next(stage); rest != tables.tables.end(); ++rest) {
      if (!takesNewText(*rest) || rest->newPath.empty()) continue;  // unchanged: nothing to replace
      left.append(left.empty() ? "; not replaced: " : ", ").append(rest->path);
    }
    problems.push_back(Problem{ProblemKind::TableUnwritable, stage->path, placed.error + left});
    break;
  }
  abandonTables(tables);  // the new files of tables that keep their old text
  return true;
}

}  // namespace langexport
