#include "check/cell_looks.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "check/check_pass.h"
#include "rules/sheet_layout.h"
#include "workbook/cell_address.h"
#include "workbook/next_column.h"
#include "workbook/row_columns.h"

namespace langexport {
namespace {

// The column of the `ordinal`-th cell of `row`, and the cell.
struct PlacedCell {
  const Cell* cell = nullptr;
  std::int64_t column = -1;
};

PlacedCell placeOf(const Row& row, std::size_t ordinal) {
  std::size_t k = 0;
  for (RowColumns walk(row); walk.next(); ++k) {
    if (k == ordinal) return PlacedCell{&walk.cell(), walk.column()};
  }
  return {};
}

// The key and value columns, each once, with the header and role it was first met with.
struct CheckedColumn {
  HeaderRole role = HeaderRole::Key;
  std::string_view header;
};

std::map<std::int64_t, CheckedColumn> checkedColumns(const std::vector<MappedColumns>& mapped) {
  std::map<std::int64_t, CheckedColumn> columns;
  for (const MappedColumns& m : mapped) {
    if (m.columns.keyColumn >= 0) columns.emplace(m.columns.keyColumn, CheckedColumn{HeaderRole::Key, m.keyHeader});
    if (m.columns.valueColumn >= 0) {
      columns.emplace(m.columns.valueColumn, CheckedColumn{HeaderRole::Value, m.valueHeader});
    }
  }
  return columns;
}

// Whether the data row at `position` writes a line for some mapping: a key or a value.
bool rowExports(const Row& row, const std::vector<MappedColumns>& mapped) {
  for (const MappedColumns& m : mapped) {
    if (m.columns.keyColumn < 0 || m.columns.valueColumn < 0) continue;
    const RowTexts texts = rowTexts(row, m.columns);
    if (!cleansToNothing(texts.key) || !cleansToNothing(texts.value)) return true;
  }
  return false;
}

// What a General cell's text is beside what Excel shows, in the order they are reported.
enum class TextKind { DigitsLost, NotAsShown, Boolean };

struct ShownOtherwise {
  std::int64_t count = 0;
  std::int64_t row = 0;  // the first cell's
  std::string tableText;
  std::string shown;
};

}  // namespace

std::vector<Finding> cellLookFindings(MessageLanguage language, std::string_view file, const Sheet& sheet,
                                      const std::vector<MappedColumns>& mapped) {
  std::vector<Finding> found;
  const std::map<std::int64_t, CheckedColumn> columns = checkedColumns(mapped);
  if (columns.empty()) return found;
  const SheetLooks& looks = sheet.looks;

  for (const ColumnSpan& span : looks.hiddenColumns) {
    for (const auto& [column, checked] : columns) {
      if (column < span.first || column - span.first >= span.count) continue;
      found.push_back(findingAtCell(kHiddenColumn, hiddenColumnMessage(language, checked.role, checked.header), file,
                                    sheet.name, 0, column));
    }
  }

  // Numbers shown otherwise: one finding per column and kind, at its first cell; then, after
  // them, numbers and booleans in the General format whose texts are not what Excel shows.
  std::map<std::pair<std::int64_t, NumberLook>, ShownOtherwise> shownOtherwise;
  std::map<std::pair<TextKind, std::int64_t>, ShownOtherwise> textsOtherwise;
  for (const LookedCell& looked : looks.cells) {
    if (looked.row < kFirstDataPosition || looked.row >= sheet.rows.size()) continue;
    const CellLook& look = looked.look;
    const bool number = look.type == CellType::Number || look.type == CellType::DateTime;
    if (look.type != CellType::Error && look.type != CellType::Boolean && !number && !look.formulaWithoutResult) {
      continue;
    }
    const Row& row = sheet.rows[looked.row];
    const PlacedCell placed = placeOf(row, looked.cell);
    if (placed.cell == nullptr || columns.count(placed.column) == 0) continue;
    if (look.formulaWithoutResult) {
      found.push_back(findingAtCell(kFormulaWithoutResult, formulaWithoutResultMessage(language), file, sheet.name,
                                    row.number, placed.column));
      continue;
    }
    if (look.type == CellType::Error) {
      found.push_back(findingAtCell(kCellError, cellErrorMessage(language, placed.cell->value), file, sheet.name,
                                    row.number, placed.column));
      continue;
    }
    // A formatted number is said to be shown otherwise; a General one by what its text is.
    const NumberLook kind = look.type == CellType::DateTime ? NumberLook::Date : look.shownAs;
    if (look.type == CellType::Boolean || (kind == NumberLook::Plain && look.numberText != NumberText::AsShown)) {
      const TextKind text = look.type == CellType::Boolean                     ? TextKind::Boolean
                            : look.numberText == NumberText::DigitsLost       ? TextKind::DigitsLost
                                                                               : TextKind::NotAsShown;
      ShownOtherwise& group = textsOtherwise[{text, placed.column}];
      if (group.count++ == 0) {
        group.row = row.number;
        group.tableText = std::string(placed.cell->value);
        group.shown = text == TextKind::Boolean    ? (placed.cell->value == "0" ? "FALSE" : "TRUE")
                      : text == TextKind::NotAsShown ? numberAsShown(placed.cell->value)
                                                     : std::string();
      }
      continue;
    }
    if (kind == NumberLook::Plain) continue;
    ShownOtherwise& group = shownOtherwise[{placed.column, kind}];
    if (group.count++ == 0) {
      group.row = row.number;
      group.tableText = std::string(placed.cell->value);
      group.shown = shownNumber(look.numberFormat, placed.cell->value);
    }
  }
  for (const auto& [where, group] : shownOtherwise) {
    found.push_back(findingAtCell(kNumberShownOtherwise,
                                  numberShownOtherwiseMessage(language, where.second, group.shown, group.tableText,
                                                              group.count),
                                  file, sheet.name, group.row, where.first));
  }
  for (const auto& [where, group] : textsOtherwise) {
    const auto [text, column] = where;
    Finding finding =
        text == TextKind::DigitsLost
            ? findingAtCell(kNumberDigitsLost, numberDigitsLostMessage(language, group.tableText, group.count), file,
                            sheet.name, group.row, column)
        : text == TextKind::NotAsShown
            ? findingAtCell(kNumberNotAsShown,
                            numberNotAsShownMessage(language, group.shown, group.tableText, group.count), file,
                            sheet.name, group.row, column)
            : findingAtCell(kBooleanAsNumber,
                            booleanAsNumberMessage(language, group.shown, group.tableText, group.count), file,
                            sheet.name, group.row, column);
    found.push_back(std::move(finding));
  }

  // Hidden data rows that write lines, as runs of rows next to each other in the file.
  std::size_t runStart = 0;
  std::size_t runEnd = 0;  // one past the run's last position; equal to runStart when none
  std::int64_t runRows = 0;
  const auto endRun = [&] {
    if (runRows > 0) {
      const std::int64_t first = sheet.rows[runStart].number;
      const std::int64_t last = sheet.rows[runEnd - 1].number;
      found.push_back(findingAtCell(kHiddenRow,
                                    looks.autoFilter ? filteredRowsMessage(language, first, last, runRows)
                                                     : hiddenRowsMessage(language, first, last, runRows),
                                    file, sheet.name, first, -1));
    }
    runRows = 0;
  };
  for (const std::size_t position : looks.hiddenRows) {
    if (position < kFirstDataPosition || position >= sheet.rows.size()) continue;
    if (!rowExports(sheet.rows[position], mapped)) continue;
    if (runRows > 0 && position != runEnd) endRun();
    if (runRows == 0) runStart = position;
    runEnd = position + 1;
    ++runRows;
  }
  endRun();
  return found;
}

std::string mergeCovering(const Sheet& sheet, std::size_t position, std::int64_t column) {
  const Row& row = sheet.rows[position];
  // From the left: a cell of the row merged across the column.
  for (RowColumns walk(row); walk.next();) {
    if (walk.column() >= column) break;
    if (clampedAdd(walk.column(), walk.cell().mergeAcross) >= column) return cellAddress(walk.column(), row.number);
  }
  // A merged area the cell lies in, not at its top left.
  for (const MergedArea& merge : sheet.looks.merges) {
    if (row.number < merge.firstRow || row.number > merge.lastRow) continue;
    if (column < merge.firstColumn || column > merge.lastColumn) continue;
    if (row.number == merge.firstRow && column == merge.firstColumn) continue;
    return cellAddress(merge.firstColumn, merge.firstRow);
  }
  return {};
}

}  // namespace langexport
