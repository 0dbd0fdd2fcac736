/*
 * Finds the line of a cell by going from its text back to its tag. cellLine looks up the row,
 * walks its cells for one whose text points into the file's bytes, searches backwards from there
 * for the start tag, and counts newlines up to it. The caller's cursor keeps the last count
 * between calls, so one cursor belongs to one file's bytes.
 */
#include "check/cell_lines.h"

#include <algorithm>
#include <functional>

#include "workbook/row_columns.h"

namespace langexport {
namespace {

bool liesIn(std::string_view bytes, std::string_view text) {
  // Texts in the workbook's text store lie elsewhere: std::less orders any two pointers.
  const std::less<const char*> before;
  return !text.empty() && !before(text.data(), bytes.data()) && before(text.data(), bytes.data() + bytes.size());
}

// The start of the nearest tag named `name` (with or without a prefix) before `offset`; npos
// when none. Between a cell's text and its start tag stand only tags: no text holds a "<".
std::size_t tagBefore(std::string_view bytes, std::size_t offset, std::string_view name) {
  std::size_t end = offset;
  while (end > 0) {
    // Searching from `end - 1` makes each match start left of the last one, so the loop must come
    // to an end.
    const std::size_t at = bytes.rfind(name, end - 1);
    if (at == std::string_view::npos || at == 0) return std::string_view::npos;
    const std::size_t after = at + name.size();
    const char next = after < bytes.size() ? bytes[after] : '\0';
    // The name must end here, so that looking for "Row" does not stop at a longer name such as
    // "Rows".
    const bool ends = next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\n' || next == '\r';
    if (ends && bytes[at - 1] == '<') return at - 1;
    if (ends && bytes[at - 1] == ':') {
      const std::size_t open = bytes.rfind('<', at - 1);
      if (open != std::string_view::npos) return open;
    }
    end = at;
  }
  return std::string_view::npos;
}

std::int64_t lineAt(std::string_view bytes, std::size_t offset, LineCursor& cursor) {
  if (offset < cursor.offset) cursor = LineCursor{};
  const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(cursor.offset);
  cursor.line += std::count(from, bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
  cursor.offset = offset;
  return cursor.line;
}

}  // namespace

std::int64_t cellLine(std::string_view bytes, const Sheet& sheet, std::int64_t rowNumber, std::int64_t column,
                      LineCursor& cursor) {
  // The binary search needs the rows in ascending order of number. It may land on the next higher
  // row, hence the test for equality below.
  const auto row = std::lower_bound(sheet.rows.begin(), sheet.rows.end(), rowNumber,
                                    [](const Row& r, std::int64_t number) { return r.number < number; });
  if (row == sheet.rows.end() || row->number != rowNumber) return 0;
  const Cell* anyInBytes = nullptr;
  for (RowColumns walk(*row); walk.next();) {
    if (!liesIn(bytes, walk.cell().value)) continue;
    // Kept as the fallback: if the wanted cell has no text in the bytes, this one still leads to
    // the row's tag.
    if (anyInBytes == nullptr) anyInBytes = &walk.cell();
    if (column >= 0 && walk.column() == column) {
      const std::size_t offset = static_cast<std::size_t>(walk.cell().value.data() - bytes.data());
      const std::size_t tag = tagBefore(bytes, offset, "Cell");
      if (tag != std::string_view::npos) return lineAt(bytes, tag, cursor);
    }
  }
  if (anyInBytes == nullptr) return 0;
  const std::size_t offset = static_cast<std::size_t>(anyInBytes->value.data() - bytes.data());
  const std::size_t tag = tagBefore(bytes, offset, "Row");
  return tag == std::string_view::npos ? 0 : lineAt(bytes, tag, cursor);
}

}  // namespace langexport
