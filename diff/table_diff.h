#pragma once
// What differs between a table's old text and its new one, key by key. Both are read as
// lines split at the first comma (key, then value); the header line is no key. A key may
// stand on several lines: the n-th line of a key in the new table is compared with the n-th
// line of that key in the old one.
#include <cstddef>
#include <string_view>
#include <vector>

namespace langexport {

// One line of a table, without its line end. Views into the table's text.
struct TableLine {
  std::string_view key;    // up to the first comma, or the whole line when it has none
  std::string_view value;  // after the first comma
  bool hasComma = true;
  bool operator==(const TableLine&) const = default;
};

// The table's lines, the header line ("Key,Value", when it comes first) left out. A last
// line without a line end is a line too.
std::vector<TableLine> tableLines(std::string_view text);

enum class KeyChangeKind { Added, Removed, Changed };

// One key's line that is new, gone or has other text. Views into the two texts.
struct KeyChange {
  KeyChangeKind kind = KeyChangeKind::Changed;
  std::string_view key;
  std::string_view oldValue;  // removed and changed
  std::string_view newValue;  // added and changed
};

struct TableDiff {
  // In the new table's order; a removed line comes where it stood among the lines kept.
  std::vector<KeyChange> changes;
  std::size_t added = 0;
  std::size_t removed = 0;
  std::size_t changed = 0;
  bool moved = false;  // no key's text changed, but the lines stand in another order
};

// Compares the old table's text with the new one's. The result's views point into both.
TableDiff diffTables(std::string_view oldText, std::string_view newText);

}  // namespace langexport
