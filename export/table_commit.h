#pragma once
// The end of a run's writing: every table whose text changed gets its new file put in its
// place, or, when the run is abandoned or any table could not be written whole, none does.
#include <functional>
#include <vector>

#include "export/csv_table.h"
#include "rules/problem.h"

namespace langexport {

// Removes every new file of the run: every table keeps its old text.
void abandonTables(TableSet& tables);

// Finishes every table's new text; when all are whole, and `stopRequested` (asked once, just
// before the first table is replaced) does not say stop, puts each in place, in the order the
// run met them. A replacement that fails stops the rest: one problem, "replace <table>:
// <reason>; not replaced: <table>, ...", names it and every table left old. Failures go to
// `problems`, in order; returns false when a stop left every table as it was.
bool commitTables(TableSet& tables, const std::function<bool()>& stopRequested, std::vector<Problem>& problems);

}  // namespace langexport
