#pragma once
// What replacing one table changes, in counts: the summary both the diff and the watch's
// result line show.
#include <cstddef>
#include <string>
#include <string_view>

#include "diff/table_diff.h"

namespace langexport {

struct TableChange {
  std::string table;     // the table's name, as the first mapping to meet it names it
  bool created = false;  // no table stood there before
  std::size_t keys = 0;  // of a created table: its lines
  std::size_t added = 0;
  std::size_t removed = 0;
  std::size_t changed = 0;
  bool moved = false;  // only the lines' order changed
};

// The change from `oldText` to `newText`; `oldExists` false: the table is created.
// `diff`, when given, receives the key-by-key comparison (views into both texts).
TableChange tableChange(std::string_view table, bool oldExists, std::string_view oldText, std::string_view newText,
                        TableDiff* diff = nullptr);

}  // namespace langexport
