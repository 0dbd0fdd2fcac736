/*
 * Loads the old and new text of each staged table that has a new file and turns the pair into one
 * TableChange, leaving the stages as they are.
 */
#include "export/table_changes.h"

#include <string>

#include "rules/table_path.h"
#include "export/table_preview.h"

namespace langexport {

std::vector<TableChange> changesToBePlaced(const TableSet& tables) {
  std::vector<TableChange> changes;
  for (const StagedTable& stage : tables.tables) {
    // Only a table whose text changed has a new file by now.
    if (!takesNewText(stage) || stage.newPath.empty()) continue;
    PreviewedText text;
    // With no regular old file, oldText stays empty and the flag passed below is false.
    if (stage.old.regular && !readTableText(*stage.files, stage.path, stage.old.size, text.oldText).ok()) continue;
    if (!readTableText(*stage.files, stage.newPath, stage.produced, text.newText).ok()) continue;
    changes.push_back(tableChange(tableNameOf(stage.path), stage.old.regular, text.oldText, text.newText));
  }
  return changes;
}

}  // namespace langexport
