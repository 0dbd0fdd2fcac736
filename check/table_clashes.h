#pragma once
// Table names of the mapping rows that name one file though they are spelt otherwise
// ("Item" and "item", "a/b" and "a\b", "t." and "t"): one table would overwrite the other.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace langexport {

// What a table name comes to as a file where names ignore case and "." steps, and where
// Windows drops trailing dots and spaces: two names with the same form name one file.
std::string tableFileForm(std::string_view table);

// Row `row` names the same file as the earlier row `earlier`, spelt otherwise.
struct TableNameClash {
  std::size_t row = 0;
  std::size_t earlier = 0;
  bool operator==(const TableNameClash&) const = default;
};

// The clashes among `tables` (one name per mapping row, in row order), in row order: for each
// row whose name stays inside the table folder, the first earlier row whose name stays inside,
// differs from it and has the same form, and whose pair of names (earlier name, this name)
// was not reported before; at most one per row. A name outside the folder names no table.
// Each name's form is worked out once and the spellings of a form are walked from where the
// name's last report left off: near-linear in the rows, however many share a form.
std::vector<TableNameClash> tableNameClashes(const std::vector<std::string_view>& tables);

// The plain twin the tests hold tableNameClashes to: every earlier row looked at for each row.
std::vector<TableNameClash> tableNameClashesPlain(const std::vector<std::string_view>& tables);

}  // namespace langexport
