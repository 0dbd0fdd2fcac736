#pragma once
// What a run's replacements are about to change in its tables, key by key: read back from the
// old tables and the new files once every new text is whole, before the first replacement.
// Only a caller that shows it (the watch) asks; the export itself never does.
#include <vector>

#include "diff/table_change.h"
#include "export/csv_table.h"

namespace langexport {

// For each table that is to take a new file, in the order the run met them: what changes.
// A table whose files can't be read back is left out (nothing is reported: the export goes on).
std::vector<TableChange> changesToBePlaced(const TableSet& tables);

}  // namespace langexport
