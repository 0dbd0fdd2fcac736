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
  for (RowColumns walk(row); walk.next();) {
    if (walk.ordinal() == ordinal) return PlacedCell{&walk.cell(), walk.column()};
    if (walk.ordinal() > ordinal) break;
  }
  return {};
}

// The key and value columns, each once, with the header and role it was first met with.
struct CheckedColumn {
  HeaderRole role = HeaderRole::Key;
  std::string_view header;
  const MappedColumns* mapping = nullptr;  // the first that reads it: the table and key that name its cells
};

std::map<std::int64_t, CheckedColumn> checkedColumns(const std::vector<MappedColumns>& mapped) {
  std::map<std::int64_t, CheckedColumn> columns;
  for (const MappedColumns& m : mapped) {
    if (m.columns.keyColumn >= 0) columns.emplace(m.columns.keyColumn, CheckedColumn{HeaderRole::Key, m.keyHeader, &m});
    if (m.columns.valueColumn >= 0) {
      columns.emplace(m.columns.valueColumn, CheckedColumn{HeaderRole::Value, m.valueHeader, &m});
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
      found.push_back(named(findingAtCell(kHiddenColumn, hiddenColumnMessage(language, checked.role, checked.header),
                                          file, sheet.name, 0, column),
                            {std::string(checked.header)}));
    }
  }

  // Numbers shown otherwise: one finding per column and kind, at its first cell; then, after
  // them, numbers and booleans in the General format whose texts are not what Excel shows.
  std::map<std::pair<std::int64_t, NumberLook>, ShownOtherwise> shownOtherwise;
  std::map<std::pair<TextKind, std::int64_t>, ShownOtherwise> textsOtherwise;
  RowsInOrder lookedRows(sheet);
  for (const LookedCell& looked : looks.cells) {
    if (looked.row < kFirstDataPosition || looked.row >= rowCount(sheet)) continue;
    const CellLook& look = looked.look;
    const bool number = look.type == CellType::Number || look.type == CellType::DateTime;
    if (look.type != CellType::Error && look.type != CellType::Boolean && !number && !look.formulaWithoutResult) {
      continue;
    }
    const Row row = lookedRows.at(looked.row);
    const PlacedCell placed = placeOf(row, looked.cell);
    const auto checked = columns.find(placed.column);
    if (placed.cell == nullptr || checked == columns.end()) continue;
    if (look.formulaWithoutResult) {
      const MappedColumns& m = *checked->second.mapping;
      found.push_back(keyed(findingAtCell(kFormulaWithoutResult, formulaWithoutResultMessage(language), file,
                                          sheet.name, row.number, placed.column),
                            m.table, rowTexts(row, m.columns).key));
      continue;
    }
    if (look.type == CellType::Error) {
      const MappedColumns& m = *checked->second.mapping;
      found.push_back(keyed(findingAtCell(kCellError, cellErrorMessage(language, placed.cell->value), file, sheet.name,
                                          row.number, placed.column),
                            m.table, rowTexts(row, m.columns).key));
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
    // One finding for the column and kind: its header and the kind name it.
    found.push_back(named(findingAtCell(kNumberShownOtherwise,
                                        numberShownOtherwiseMessage(language, where.second, group.shown,
                                                                    group.tableText, group.count),
                                        file, sheet.name, group.row, where.first),
                          {std::string(columns.at(where.first).header),
                           std::to_string(static_cast<int>(where.second))}));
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
    // One finding for the column and kind, as for the formatted numbers above.
    found.push_back(named(std::move(finding),
                          {std::string(columns.at(column).header), "text-" + std::to_string(static_cast<int>(text))}));
  }

  // Hidden data rows that write lines, as runs of rows next to each other in the file.
  std::size_t runStart = 0;
  std::size_t runEnd = 0;  // one past the run's last position; equal to runStart when none
  std::int64_t runRows = 0;
  const auto endRun = [&] {
    if (runRows > 0) {
      // A run is named by its first row's table and key.
      const MappedColumns& m = mapped.front();
      const std::int64_t first = excelRowAt(sheet, runStart);
      const std::int64_t last = excelRowAt(sheet, runEnd - 1);
      found.push_back(keyed(findingAtCell(kHiddenRow,
                                          looks.autoFilter ? filteredRowsMessage(language, first, last, runRows)
                                                           : hiddenRowsMessage(language, first, last, runRows),
                                          file, sheet.name, first, -1),
                            m.table, rowTexts(rowAt(sheet, runStart), m.columns).key));
    }
    runRows = 0;
  };
  RowsInOrder hiddenRows(sheet);
  for (const std::size_t position : looks.hiddenRows) {
    if (position < kFirstDataPosition || position >= rowCount(sheet)) continue;
    if (!rowExports(hiddenRows.at(position), mapped)) continue;
    if (runRows > 0 && position != runEnd) endRun();
    if (runRows == 0) runStart = position;
    runEnd = position + 1;
    ++runRows;
  }
  endRun();
  return found;
}

std::string mergeCovering(const Sheet& sheet, std::size_t position, std::int64_t column) {
  const Row row = rowAt(sheet, position);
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
