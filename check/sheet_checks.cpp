// One mapped worksheet's findings: its layout, its headers, and what its data rows would write.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "workbook/cell_address.h"
#include "check/check_pass.h"
#include "check/edge_space.h"
#include "check/glued_words.h"
#include "check/key_scan.h"
#include "check/near_match.h"
#include "check/translation_checks.h"
#include "simd/bytes_held.h"
#include "text/escape.h"
#include "config/paths.h"
#include "rules/sheet_layout.h"
#include "rules/header_search.h"
#include "rules/table_path.h"

namespace langexport {
namespace {


// One worksheet being checked: what the mapping stage left (read only) and what is found.
struct SheetStage {
  const CheckPass& pass;
  SheetFindings& out;
};

// Adds a finding of the worksheet's layout, or of a header of the mapping being checked.
void addLayout(SheetStage& stage, Finding finding) { stage.out.layout.push_back(std::move(finding)); }
void addHeader(SheetStage& stage, Finding finding) { stage.out.mappings.back().headers.push_back(std::move(finding)); }

// The mapping row behind the `ordinal`-th mapping of worksheet `sheet` (mappings keep row order).
const MappingRowPlace* mappingRowFor(const CheckPass& pass, std::string_view sheet, std::size_t ordinal) {
  const auto rows = pass.mappingRowsOf.find(sheet);
  if (rows == pass.mappingRowsOf.end() || ordinal >= rows->second.size()) return nullptr;
  return &pass.mappingRows[rows->second[ordinal]];
}

// Rows that Excel left out move the header and the data: the run counts rows in the order saved.
void checkLayout(SheetStage& stage, std::string_view file, const Sheet& sheet) {
  const std::size_t rows = rowCount(sheet);
  if (rows > kHeaderPosition) {
    const std::int64_t header = excelRowAt(sheet, kHeaderPosition);
    if (header != kHeaderExcelRow) {
      addLayout(stage, findingAtCell(kHeaderRowShifted, headerRowShiftedMessage(stage.pass.language, header), file,
                                    sheet.name, header, -1));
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
  // A blank row between the type row and the data loses nothing: only rows taken for titles
  // or headers do.
  const std::int64_t firstData = rows > kFirstDataPosition ? excelRowAt(sheet, kFirstDataPosition) : 0;
  if (skippedFirst != 0) {
    const std::int64_t at = firstData != 0 ? firstData : skippedFirst;
    addLayout(stage, findingAtCell(kDataRowShifted,
                                  dataRowShiftedMessage(stage.pass.language, firstData, skippedFirst, skippedLast),
                                  file, sheet.name, at, -1));
  }
}

// How many of the first rows saved may hold headers that a designer moved.
constexpr std::size_t kHeaderSearchRows = 10;

// The first of the first rows saved, the header row left out, that holds both of the
// mapping's headers; nothing when none does.
std::optional<std::size_t> rowHoldingHeaders(const Sheet& sheet, const SheetMapping& mapping) {
  RowsInOrder rows(sheet);
  for (std::size_t r = 0; r < rowCount(sheet) && r < kHeaderSearchRows; ++r) {
    if (r == kHeaderPosition) continue;
    const ColumnPositions p = findColumns(rows.at(r), mapping);
    if (p.keyColumn >= 0 && p.valueColumn >= 0) return r;
  }
  return std::nullopt;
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
  const bool hasHeaderRow = rowCount(sheet) > kHeaderPosition;
  const std::int64_t headerRow = hasHeaderRow ? excelRowAt(sheet, kHeaderPosition) : kHeaderExcelRow;
  std::string rowLocation;
  if (mappingRow != nullptr) {
    const std::size_t cell = role == HeaderRole::Key ? kKeyHeaderCell : kValueHeaderCell;
    rowLocation = cellLocation(stage.pass.mappingFile, stage.pass.mappingSheet, mappingRow->excelRow, mappingRow->columns[cell]);
  }
  std::optional<HeaderHint> hint;
  if (hasHeaderRow) hint = nearHeader(rowAt(sheet, kHeaderPosition), headerRow, wanted);
  addHeader(stage, named(findingAtCell(kHeaderNotFound,
                                      headerNotFoundMessage(stage.pass.language, role, wanted, rowLocation, headerRow, hint),
                                      file, sheet.name, headerRow, -1),
                        {std::string(wanted)}));
}

// A header text standing in more than one cell: the first one is used.
void checkRepeatedHeader(SheetStage& stage, std::string_view file, const Sheet& sheet, std::string_view text,
                         std::set<std::string, std::less<>>& warned) {
  if (rowCount(sheet) <= kHeaderPosition || warned.count(text) != 0) return;
  const std::int64_t headerRow = excelRowAt(sheet, kHeaderPosition);
  std::int64_t used = -1;
  const Row header = rowAt(sheet, kHeaderPosition);
  for (RowColumns walk(header); walk.next();) {
    if (walk.cell().value != text) continue;
    if (used < 0) {
      used = walk.column();
      continue;
    }
    warned.emplace(text);
    addHeader(stage, named(findingAtCell(kDuplicateHeader,
                                        duplicateHeaderMessage(stage.pass.language, text, cellAddress(used, headerRow),
                                                               cellAddress(walk.column(), headerRow)),
                                        file, sheet.name, headerRow, walk.column()),
                          {std::string(text)}));
    return;
  }
}

// A row's texts lie in the workbook's bytes, read well before: they are asked for a few rows
// ahead, so that they are in cache when the row's turn comes.
constexpr std::size_t kPrefetchRows = 4;

// Only the first `cells` cells: a cell's column is never below its place in the row, so the
// key's and value's cells are among the first max(key column, value column) + 1.
void prefetchRowTexts(const Row& row, std::size_t cells) {
#if defined(__GNUC__)
  for (const Cell& cell : row.cells().first(std::min(cells, row.cells().size()))) __builtin_prefetch(cell.value.data());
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
// from there too, for each mapping whose keys go into a table (keyRows). A row's findings are
// noted as RowFinding bits; addSheetFindings writes their messages.
void checkDataRows(SheetStage& stage, std::string_view workbookName, std::string_view file, const Sheet& sheet,
                   std::size_t sheetIndex, const SheetMapping& mapping, ColumnPositions columns, RowRules rules,
                   std::vector<std::uint64_t>& keyHashes, std::vector<std::uint8_t>* valueLooks) {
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
  SheetFindings::OfMapping& noted = stage.out.mappings.back();
  // Every data row position in turn, the records beside them: a position without one is a row
  // without cells, whose texts are empty.
  auto kept = recordFrom(sheet, kFirstDataPosition);
  const auto keptEnd = sheet.rows.end();
  for (std::size_t r = kFirstDataPosition; r < rowCount(sheet); ++r) {
    RowTexts texts;
    if (kept != keptEnd && kept->position == r) {
      if (keptEnd - kept > static_cast<std::ptrdiff_t>(kPrefetchRows)) prefetchRowTexts(kept[kPrefetchRows], cellsRead);
      texts = rowTexts(*kept++, columns);
    }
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
    unsigned found = 0;
    if (rules.emptyKey && keyEmpty && !cleansToNothing(texts.value)) {
      const bool merged = !mergeCovering(sheet, r, columns.keyColumn).empty();
      found |= merged ? SheetFindings::kRowKeyMerged : SheetFindings::kRowEmptyKey;
    }
    // A key that is only line breaks writes no line at all (nor does its row, without a value).
    if (rules.key && !keyEmpty) {
      if (marks.comma) found |= SheetFindings::kRowKeyComma;
      if (hasEdgeSpace(texts.key)) found |= SheetFindings::kRowKeyWhiteSpace;
      if (marks.lineBreak) found |= SheetFindings::kRowKeyLineBreak;
    }
    // One look at the value says whether it holds a comma, a line break, a placeholder's or
    // tag's first byte; a language group's column keeps what its check needs of it.
    const unsigned held = valueLooks != nullptr ? bytesHeld(texts.value.data(), texts.value.size(), kValueLookBytes)
                          : rules.valueComma      ? bytesHeld(texts.value.data(), texts.value.size(), kValueBytes)
                                                  : 0;
    if (valueLooks != nullptr) valueLooks->push_back(textLookHeld(texts.value, held));
    if (rules.valueComma && (held & kHeldComma) != 0 && noted.valueCommas++ == 0) {
      found |= SheetFindings::kRowValueComma;
    }
    if (rules.valueComma && (held & kHeldLineBreak) != 0 && lineBreakGluesWords(texts.value) &&
        noted.valueGluedWords++ == 0) {
      found |= SheetFindings::kRowValueGluedWords;
    }
    if (found != 0) {
      noted.rows.push_back(static_cast<std::uint32_t>(r));
      noted.found.push_back(static_cast<std::uint8_t>(found));
    }
  }
}

// Reports the findings checkDataRows noted for the data row at `position`, with their messages
// written from the row's texts; a value comma, noted at the first of its column, says how many.
void reportRow(CheckPass& pass, std::string_view file, const Sheet& sheet, const SheetFindings::OfMapping& mapping,
               std::uint32_t position, unsigned found) {
  const ColumnPositions columns = mapping.columns;
  const Row row = rowAt(sheet, position);
  const RowTexts texts = rowTexts(row, columns);
  // A row is named by its table and key; one without a key by its table and value.
  const auto at = [&](const FindingKind& kind, std::string message, std::int64_t column) {
    report(pass, keyed(findingAtCell(kind, std::move(message), file, sheet.name, row.number, column), mapping.table,
                       texts.key));
  };
  const auto atKeyless = [&](const FindingKind& kind, std::string message) {
    report(pass, named(findingAtCell(kind, std::move(message), file, sheet.name, row.number, columns.keyColumn),
                       {mapping.table, std::string(texts.value)}));
  };
  if ((found & SheetFindings::kRowEmptyKey) != 0) {
    atKeyless(kEmptyKey, emptyKeyMessage(pass.language, texts.value));
  }
  if ((found & SheetFindings::kRowKeyMerged) != 0) {
    const std::string merged = mergeCovering(sheet, position, columns.keyColumn);
    atKeyless(kKeyMerged, keyMergedMessage(pass.language, merged, texts.value));
  }
  if ((found & SheetFindings::kRowKeyComma) != 0) {
    at(kKeyComma, keyCommaMessage(pass.language, texts.key), columns.keyColumn);
  }
  if ((found & SheetFindings::kRowKeyWhiteSpace) != 0) {
    at(kKeyWhiteSpace, keyWhiteSpaceMessage(pass.language, texts.key), columns.keyColumn);
  }
  if ((found & SheetFindings::kRowKeyLineBreak) != 0) {
    at(kKeyLineBreak, keyLineBreakMessage(pass.language, texts.key), columns.keyColumn);
  }
  if ((found & SheetFindings::kRowValueComma) != 0) {
    // One finding for the column: its table names it, whichever row is first.
    report(pass, named(findingAtCell(kValueComma, valueCommaMessage(pass.language, texts.value, mapping.valueCommas),
                                     file, sheet.name, row.number, columns.valueColumn),
                       {mapping.table}));
  }
  if ((found & SheetFindings::kRowValueGluedWords) != 0) {
    report(pass, named(findingAtCell(kLineBreakGluesWords,
                                     lineBreakGluesWordsMessage(pass.language, texts.value, cleanValue(texts.value),
                                                                mapping.valueGluedWords),
                                     file, sheet.name, row.number, columns.valueColumn),
                       {mapping.table}));
  }
}

// The language groups of the worksheet's mappings, where their columns were found.
std::vector<TranslationGroup> translationGroupsOf(const CheckPass& pass, const Sheet& sheet,
                                                  const std::vector<SheetMapping>& mappings,
                                                  const std::vector<ColumnPositions>& columns) {
  std::vector<const ColumnDeclaration*> declarations;
  for (std::size_t k = 0; k < mappings.size(); ++k) {
    const MappingRowPlace* row = mappingRowFor(pass, sheet.name, k);
    declarations.push_back(row != nullptr ? &row->declaration : nullptr);
  }
  return translationGroups(mappings, columns, declarations);
}

}  // namespace

SheetFindings checkSheet(const CheckPass& pass, std::string_view workbookName, std::string_view file,
                         const Sheet& sheet, std::size_t sheetIndex, const std::vector<SheetMapping>& mappings) {
  SheetFindings found;
  SheetStage stage{pass, found};
  checkLayout(stage, file, sheet);
  std::vector<MappedColumns> mapped;
  std::set<std::string, std::less<>> repeatedHeaders;
  std::set<std::int64_t> keyColumns;
  std::set<std::int64_t> valueColumns;
  std::set<std::pair<std::int64_t, std::int64_t>> columnPairs;
  // Headers that stand in another of the first rows are one mistake, said once for the
  // worksheet, not once per header; where blank rows Excel left out moved them, the layout
  // finding has said so already.
  const bool headerShifted = rowCount(sheet) > kHeaderPosition && excelRowAt(sheet, kHeaderPosition) != kHeaderExcelRow;
  std::optional<std::size_t> movedTo;
  std::vector<std::string> movedHeaders;
  std::set<std::array<std::string_view, 3>> mappingsSeen;
  std::vector<ColumnPositions> positions;
  for (const SheetMapping& mapping : mappings) positions.push_back(columnsOf(sheet, mapping));
  const std::vector<TranslationGroup> groups = translationGroupsOf(pass, sheet, mappings, positions);
  // Each language column's looks, noted by the first mapping that reads it.
  std::map<std::int64_t, std::vector<std::uint8_t>> looksOf;
  for (const TranslationGroup& group : groups) {
    for (const std::int64_t column : group.positions) looksOf[column].reserve(rowCount(sheet));
  }
  std::set<std::int64_t> looksNoted;
  for (std::size_t k = 0; k < mappings.size(); ++k) {
    const SheetMapping& mapping = mappings[k];
    const ColumnPositions columns = positions[k];
    found.mappings.emplace_back().columns = columns;
    found.mappings.back().table = mapping.table;
    const MappingRowPlace* mappingRow = mappingRowFor(pass, sheet.name, k);
    // A mapping row repeated word for word is its own finding: the doubled keys and headers
    // it causes are not found again.
    if (!mappingsSeen.insert({mapping.keyHeader, mapping.valueHeader, mapping.table}).second) continue;
    mapped.push_back(MappedColumns{columns, mapping.keyHeader, mapping.valueHeader, mapping.table});
    bool explained = false;
    if (columns.keyColumn < 0 || columns.valueColumn < 0) {
      const std::optional<std::size_t> at = rowHoldingHeaders(sheet, mapping);
      explained = at.has_value() && (headerShifted || !movedTo || *movedTo == *at);
      if (explained && !headerShifted) {
        movedTo = at;
        for (const std::string& header : {mapping.keyHeader, mapping.valueHeader}) {
          if (std::find(movedHeaders.begin(), movedHeaders.end(), header) == movedHeaders.end()) {
            movedHeaders.push_back(header);
          }
        }
      }
    }
    if (columns.keyColumn < 0 && !explained) checkHeader(stage, file, sheet, HeaderRole::Key, mapping.keyHeader, mappingRow);
    if (columns.valueColumn < 0 && !explained) {
      checkHeader(stage, file, sheet, HeaderRole::Value, mapping.valueHeader, mappingRow);
    }
    checkRepeatedHeader(stage, file, sheet, mapping.keyHeader, repeatedHeaders);
    checkRepeatedHeader(stage, file, sheet, mapping.valueHeader, repeatedHeaders);

    RowRules rules;
    rules.key = columns.keyColumn >= 0 && keyColumns.insert(columns.keyColumn).second;
    rules.emptyKey = columns.keyColumn >= 0 && columns.valueColumn >= 0 &&
                     columnPairs.emplace(columns.keyColumn, columns.valueColumn).second;
    rules.valueComma = columns.valueColumn >= 0 && valueColumns.insert(columns.valueColumn).second;
    const auto looks = looksOf.find(columns.valueColumn);
    const bool noteLooks = looks != looksOf.end() && looksNoted.insert(columns.valueColumn).second;
    checkDataRows(stage, workbookName, file, sheet, sheetIndex, mapping, columns, rules,
                  found.hashesByColumn[columns.keyColumn], noteLooks ? &looks->second : nullptr);
  }
  if (movedTo) {
    std::string quoted;
    for (const std::string& header : movedHeaders) {
      if (!quoted.empty()) quoted += ", ";
      appendQuoted(quoted, header, EscapeMode::ReportLine, kQuotedTextMaxChars);
    }
    const std::int64_t row = excelRowAt(sheet, *movedTo);
    addLayout(stage, named(findingAtCell(kHeaderRowMoved,
                                        headerRowMovedMessage(pass.language, quoted, row,
                                                              excelRowAt(sheet, kHeaderPosition)),
                                        file, sheet.name, row, -1),
                          movedHeaders));
  }
  for (const TranslationGroup& group : groups) {
    GroupLooks looks;
    for (const std::int64_t column : group.positions) looks.columns.push_back(&looksOf[column]);
    const auto hashes = found.hashesByColumn.find(group.keyColumn);
    if (group.keyColumn >= 0 && hashes != found.hashesByColumn.end()) looks.keyHashes = &hashes->second;
    found.translations.push_back(checkTranslationGroup(group, sheet, &looks));
  }
  found.looks = cellLookFindings(pass.language, file, sheet, mapped);
  return found;
}

void addSheetFindings(CheckPass& pass, std::string_view file, const Sheet& sheet, const SheetFindings& found) {
  for (const Finding& finding : found.layout) report(pass, finding);
  for (const SheetFindings::OfMapping& mapping : found.mappings) {
    for (const Finding& finding : mapping.headers) report(pass, finding);
    for (std::size_t k = 0; k < mapping.rows.size(); ++k) {
      reportRow(pass, file, sheet, mapping, mapping.rows[k], mapping.found[k]);
    }
  }
  for (const TranslationFindings& group : found.translations) {
    reportTranslationFindings(pass.language, file, sheet, group, [&pass](const Finding& finding) { report(pass, finding); });
    if (group.group.columns.size() > 1) addCoverage(pass, coverageOf(file, sheet.name, group));
  }
  for (const Finding& finding : found.looks) report(pass, finding);
  for (const SheetFindings::KeyRows& rows : found.keyRows) {
    const auto hashes = found.hashesByColumn.find(rows.place.columns.keyColumn);
    addKeyRows(pass, rows.place, rows.tableSeed, hashes->second);
  }
}

}  // namespace langexport
