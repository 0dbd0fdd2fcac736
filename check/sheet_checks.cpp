// One mapped worksheet's findings: its layout, its headers, and what its data rows would write.
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "workbook/cell_address.h"
#include "check/check_pass.h"
#include "check/key_scan.h"
#include "check/near_match.h"
#include "config/paths.h"
#include "export/sheet_export.h"
#include "export/table_path.h"

namespace langexport {
namespace {

constexpr std::size_t kHeaderPosition = 1;     // rows counted in the order saved, from 0
constexpr std::size_t kFirstDataPosition = 3;
constexpr std::int64_t kHeaderExcelRow = 2;
constexpr std::int64_t kFirstDataExcelRow = 4;

// One worksheet being checked: what the mapping stage left (read only) and what is found.
struct SheetStage {
  const CheckPass& pass;
  SheetFindings& out;
};

Finding& addFinding(SheetStage& stage, const FindingKind& kind, std::string message) {
  return addFinding(stage.out.findings, kind, std::move(message));
}

// The mapping row behind the `ordinal`-th mapping of worksheet `sheet` (mappings keep row order).
const MappingRowPlace* mappingRowFor(const CheckPass& pass, std::string_view sheet, std::size_t ordinal) {
  for (const MappingRowPlace& row : pass.mappingRows) {
    if (row.sheet != sheet) continue;
    if (ordinal == 0) return &row;
    --ordinal;
  }
  return nullptr;
}

// Rows that Excel left out move the header and the data: the run counts rows in the order saved.
void checkLayout(SheetStage& stage, std::string_view file, const Sheet& sheet) {
  const std::size_t rows = sheet.rows.size();
  if (rows > kHeaderPosition) {
    const std::int64_t header = excelRowAt(sheet, kHeaderPosition);
    if (header != kHeaderExcelRow) {
      placeAtCell(addFinding(stage, kHeaderRowShifted, headerRowShiftedMessage(stage.pass.language, header)), file,
                  sheet.name, header, -1);
    }
  }
  // Rows the designer meant as data (Excel row 4 on) that the run takes for titles or headers.
  std::int64_t skippedFirst = 0;
  std::int64_t skippedLast = 0;
  for (std::size_t r = 0; r < rows && r < kFirstDataPosition; ++r) {
    const std::int64_t excelRow = excelRowAt(sheet, r);
    if (excelRow < kFirstDataExcelRow) continue;
    if (skippedFirst == 0) skippedFirst = excelRow;
    skippedLast = excelRow;
  }
  const std::int64_t firstData = rows > kFirstDataPosition ? excelRowAt(sheet, kFirstDataPosition) : 0;
  if ((firstData != 0 && firstData != kFirstDataExcelRow) || skippedFirst != 0) {
    const std::int64_t at = firstData != 0 ? firstData : skippedFirst;
    placeAtCell(addFinding(stage, kDataRowShifted,
                           dataRowShiftedMessage(stage.pass.language, firstData, skippedFirst, skippedLast)),
                file, sheet.name, at, -1);
  }
}

std::optional<HeaderHint> nearHeader(const Row& header, std::int64_t headerRow, std::string_view wanted) {
  for (RowColumns walk(header); walk.next();) {
    const NearMatch difference = nearMatch(wanted, walk.cell().value);
    if (difference.any()) {
      return HeaderHint{cellAddress(walk.column(), headerRow), std::string(walk.cell().value), difference};
    }
  }
  return std::nullopt;
}

void checkHeader(SheetStage& stage, std::string_view file, const Sheet& sheet, HeaderRole role, std::string_view wanted,
                 const MappingRowPlace* mappingRow) {
  const bool hasHeaderRow = sheet.rows.size() > kHeaderPosition;
  const std::int64_t headerRow = hasHeaderRow ? excelRowAt(sheet, kHeaderPosition) : kHeaderExcelRow;
  std::string rowLocation;
  if (mappingRow != nullptr) {
    const std::size_t cell = role == HeaderRole::Key ? kKeyHeaderCell : kValueHeaderCell;
    rowLocation = cellLocation(stage.pass.mappingFile, stage.pass.mappingSheet, mappingRow->excelRow, mappingRow->columns[cell]);
  }
  std::optional<HeaderHint> hint;
  if (hasHeaderRow) hint = nearHeader(sheet.rows[kHeaderPosition], headerRow, wanted);
  placeAtCell(addFinding(stage, kHeaderNotFound,
                         headerNotFoundMessage(stage.pass.language, role, wanted, rowLocation, headerRow, hint)),
              file, sheet.name, headerRow, -1);
}

// A header text standing in more than one cell: the first one is used.
void checkRepeatedHeader(SheetStage& stage, std::string_view file, const Sheet& sheet, std::string_view text,
                         std::set<std::string, std::less<>>& warned) {
  if (sheet.rows.size() <= kHeaderPosition || warned.count(text) != 0) return;
  const std::int64_t headerRow = excelRowAt(sheet, kHeaderPosition);
  std::int64_t used = -1;
  for (RowColumns walk(sheet.rows[kHeaderPosition]); walk.next();) {
    if (walk.cell().value != text) continue;
    if (used < 0) {
      used = walk.column();
      continue;
    }
    warned.emplace(text);
    placeAtCell(addFinding(stage, kDuplicateHeader,
                           duplicateHeaderMessage(stage.pass.language, text, cellAddress(used, headerRow),
                                                  cellAddress(walk.column(), headerRow))),
                file, sheet.name, headerRow, walk.column());
    return;
  }
}

bool isEdgeSpace(std::string_view text, bool atEnd) {
  if (text.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(atEnd ? text.back() : text.front());
  if (c == ' ' || c == '\t') return true;
  // The ideographic space (U+3000) and the no-break space (U+00A0) look like nothing in a cell too.
  const std::string_view ideographic = "\xE3\x80\x80";
  const std::string_view noBreak = "\xC2\xA0";
  return atEnd ? (text.ends_with(ideographic) || text.ends_with(noBreak))
               : (text.starts_with(ideographic) || text.starts_with(noBreak));
}

// Most keys neither begin nor end with a byte that can start or end a space: one look at each
// end settles them before the full test.
bool hasEdgeSpace(std::string_view text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  const bool maybeFirst = first == ' ' || first == '\t' || first == 0xE3 || first == 0xC2;
  const bool maybeLast = last == ' ' || last == '\t' || last == 0x80 || last == 0xA0;
  return (maybeFirst && isEdgeSpace(text, false)) || (maybeLast && isEdgeSpace(text, true));
}

// A row's texts lie in the workbook's bytes, read well before: they are asked for a few rows
// ahead, so that they are in cache when the row's turn comes.
constexpr std::size_t kPrefetchRows = 4;

// Only the first `cells` cells: a cell's column is never below its place in the row, so the
// key's and value's cells are among the first max(key column, value column) + 1.
void prefetchRowTexts(const Row& row, std::size_t cells) {
#if defined(__GNUC__)
  for (const Cell& cell : row.cells.first(std::min(cells, row.cells.size()))) __builtin_prefetch(cell.value.data());
#else
  (void)row;
  (void)cells;
#endif
}

// What the check says of each data row's key and value, once per key column and value column.
struct RowRules {
  bool key = false;         // key findings (comma, spaces, line breaks)
  bool emptyKey = false;    // a value under an empty key
  bool valueComma = false;  // a value holding a comma
};

// `keyHashes` holds the keyHash of each data row's key (0 for none) for the key column: the
// first mapping of the column fills it, later ones take it from there; the index takes them
// from there too, for each mapping whose keys go into a table (keyRows).
void checkDataRows(SheetStage& stage, std::string_view workbookName, std::string_view file, const Sheet& sheet,
                   std::size_t sheetIndex, const SheetMapping& mapping, ColumnPositions columns, RowRules rules,
                   std::vector<std::uint64_t>& keyHashes) {
  // Rows of a table outside the table folder are dropped, so their keys land nowhere.
  const bool keysCount = columns.keyColumn >= 0 && tableNameStaysInside(mapping.table);
  if (keysCount) {
    stage.out.keyRows.push_back(SheetFindings::KeyRows{
        KeyPlace{std::string(workbookName), std::string(file), std::string(sheet.name), sheetIndex, columns,
                 mapping.table},
        tableSeed(mapping.table)});
  }
  const bool hashesKnown = columns.keyColumn >= 0 && !rules.key;
  const auto cellsRead = static_cast<std::size_t>(std::max(columns.keyColumn, columns.valueColumn) + 1);
  std::string cleaned;
  for (std::size_t r = kFirstDataPosition; r < sheet.rows.size(); ++r) {
    if (r + kPrefetchRows < sheet.rows.size()) prefetchRowTexts(sheet.rows[r + kPrefetchRows], cellsRead);
    const RowTexts texts = rowTexts(sheet.rows[r], columns);
    const std::int64_t excelRow = excelRowAt(sheet, r);
    bool keyEmpty = false;
    KeyScan marks;
    if (hashesKnown) {
      keyEmpty = keyHashes[r - kFirstDataPosition] == 0;
    } else {
      keyEmpty = cleansToNothing(texts.key);
      marks = scanKey(texts.key);
      std::uint64_t hash = 0;
      if (!keyEmpty && columns.keyColumn >= 0) {
        // The key as it is written: line breaks are removed on export.
        if (marks.lineBreak) {
          cleaned = cleanValue(texts.key);
          hash = keyHash(cleaned);
        } else {
          hash = marks.hash;
        }
      }
      if (columns.keyColumn >= 0) keyHashes.push_back(hash);
    }
    const auto at = [&](const FindingKind& kind, std::string message, std::int64_t column) {
      placeAtCell(addFinding(stage, kind, std::move(message)), file, sheet.name, excelRow, column);
    };
    if (rules.emptyKey && keyEmpty && !cleansToNothing(texts.value)) {
      at(kEmptyKey, emptyKeyMessage(stage.pass.language, texts.value), columns.keyColumn);
    }
    if (rules.key) {
      if (marks.comma) at(kKeyComma, keyCommaMessage(stage.pass.language, texts.key), columns.keyColumn);
      if (hasEdgeSpace(texts.key)) {
        at(kKeyWhiteSpace, keyWhiteSpaceMessage(stage.pass.language, texts.key), columns.keyColumn);
      }
      if (marks.lineBreak) {
        at(kKeyLineBreak, keyLineBreakMessage(stage.pass.language, texts.key), columns.keyColumn);
      }
    }
    if (rules.valueComma && texts.value.find(',') != std::string_view::npos) {
      at(kValueComma, valueCommaMessage(stage.pass.language, texts.value), columns.valueColumn);
    }
  }
}

}  // namespace

SheetFindings checkSheet(const CheckPass& pass, std::string_view workbookName, std::string_view file,
                         const Sheet& sheet, std::size_t sheetIndex, const std::vector<SheetMapping>& mappings) {
  SheetFindings found;
  SheetStage stage{pass, found};
  checkLayout(stage, file, sheet);
  std::set<std::string, std::less<>> repeatedHeaders;
  std::set<std::int64_t> keyColumns;
  std::set<std::int64_t> valueColumns;
  std::set<std::pair<std::int64_t, std::int64_t>> columnPairs;
  for (std::size_t k = 0; k < mappings.size(); ++k) {
    const SheetMapping& mapping = mappings[k];
    const ColumnPositions columns = columnsOf(sheet, mapping);
    const MappingRowPlace* mappingRow = mappingRowFor(pass, sheet.name, k);
    if (columns.keyColumn < 0) checkHeader(stage, file, sheet, HeaderRole::Key, mapping.keyHeader, mappingRow);
    if (columns.valueColumn < 0) checkHeader(stage, file, sheet, HeaderRole::Value, mapping.valueHeader, mappingRow);
    checkRepeatedHeader(stage, file, sheet, mapping.keyHeader, repeatedHeaders);
    checkRepeatedHeader(stage, file, sheet, mapping.valueHeader, repeatedHeaders);

    RowRules rules;
    rules.key = columns.keyColumn >= 0 && keyColumns.insert(columns.keyColumn).second;
    rules.emptyKey = columns.keyColumn >= 0 && columns.valueColumn >= 0 &&
                     columnPairs.emplace(columns.keyColumn, columns.valueColumn).second;
    rules.valueComma = columns.valueColumn >= 0 && valueColumns.insert(columns.valueColumn).second;
    checkDataRows(stage, workbookName, file, sheet, sheetIndex, mapping, columns, rules,
                  found.hashesByColumn[columns.keyColumn]);
  }
  return found;
}

void addSheetFindings(CheckPass& pass, SheetFindings& found) {
  pass.findings.insert(pass.findings.end(), std::make_move_iterator(found.findings.begin()),
                       std::make_move_iterator(found.findings.end()));
  for (SheetFindings::KeyRows& rows : found.keyRows) {
    const std::vector<std::uint64_t>& hashes = found.hashesByColumn[rows.place.columns.keyColumn];
    pass.keyPlaces.push_back(std::move(rows.place));
    pass.keys.beginPlace(rows.tableSeed, static_cast<std::uint32_t>(kFirstDataPosition));
    for (const std::uint64_t hash : hashes) pass.keys.addHashed(hash);
  }
}

}  // namespace langexport
