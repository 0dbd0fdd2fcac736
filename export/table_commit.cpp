#include "export/table_commit.h"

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
  for (StagedTable& stage : tables.tables) {
    if (!takesNewText(stage)) continue;
    if (Status placed = placeNewText(stage, scratch); !placed.ok()) {
      problems.push_back(Problem{ProblemKind::TableUnwritable, stage.path, placed.error});
    }
  }
  abandonTables(tables);  // the new files of tables that keep their old text
  return true;
}

}  // namespace langexport
