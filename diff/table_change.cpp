/*
 * Counts what replacing a table changes: a new table's lines, or the totals diffTables finds
 * between both texts.
 */
#include "diff/table_change.h"

namespace langexport {

TableChange tableChange(std::string_view table, bool oldExists, std::string_view oldText, std::string_view newText,
                        TableDiff* diff) {
  TableChange change;
  change.table = std::string(table);
  if (!oldExists) {
    change.created = true;
    change.keys = tableLines(newText).size();
    return change;
  }
  TableDiff compared = diffTables(oldText, newText);
  change.added = compared.added;
  change.removed = compared.removed;
  change.changed = compared.changed;
  change.moved = compared.moved;
  // Moved out only once the counts are copied; a created table has returned earlier, leaving
  // `*diff` untouched.
  if (diff != nullptr) *diff = std::move(compared);
  return change;
}

}  // namespace langexport
