#pragma once
// The checks across the language columns of one text: cells of one data row are compared
// with the group's reference language (the declared source, else the leftmost language
// column). Like the worksheet stage, a group is checked on the thread that loaded the
// workbook and keeps per row only which checks found something there (5 bytes a row at
// fault); the messages are written in the workbook's turn, from the rows read again.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/column_declaration.h"
#include "check/coverage.h"
#include "check/finding.h"
#include "config/mapping_table.h"
#include "export/row_texts.h"
#include "platform/language.h"
#include "workbook/workbook.h"

namespace langexport {

// The checks, one bit each, in the order a row's findings are reported.
enum TranslationCheck : std::uint8_t {
  kCheckPlaceholders = 1,
  kCheckMarkup = 2,
  kCheckEscapes = 4,
  kCheckEdgeSpace = 8,
  kCheckMissing = 16,
  kCheckSameAsSource = 32,
  kCheckTooLong = 64,
};

// The bit of the check whose finding kind has `code`; 0 for none.
std::uint8_t translationCheckOfCode(std::string_view code);

// One language column of a group.
struct TranslationColumn {
  std::int64_t column = -1;
  std::string header;               // names the language in messages
  std::int64_t maxWidth = -1;       // declared; -1 for none
  std::uint8_t off = 0;             // TranslationCheck bits its declaration turns off
  bool source = false;              // declared the source
  std::vector<std::string> tables;  // the tables written from it
};

// At most this many columns are compared in one group (one bit each in a row's faults).
inline constexpr std::size_t kMostGroupColumns = 32;

struct TranslationGroup {
  std::int64_t keyColumn = -1;
  std::vector<TranslationColumn> columns;  // each value column once, in column order
  std::size_t reference = 0;               // its place in columns
  bool sourceDeclared = false;
};

// The groups of a worksheet: its mappings, where their columns were found, and each
// mapping's declaration (nullptr for none). Only groups with two columns or more, or a
// declared max, are kept.
std::vector<TranslationGroup> translationGroups(const std::vector<SheetMapping>& mappings,
                                                const std::vector<ColumnPositions>& columns,
                                                const std::vector<const ColumnDeclaration*>& declarations);

// How many rows of empty translations are listed one by one in a group; the rest are counted.
inline constexpr std::size_t kListedMissingRows = 20;

// What one group's check found in a worksheet.
struct TranslationFindings {
  TranslationGroup group;
  std::vector<std::uint32_t> rows;  // positions of the data rows with findings (but empty translations)
  std::vector<std::uint8_t> found;  // for each of them, the TranslationCheck bits
  std::int64_t referenceRows = 0;   // data rows where the reference has text
  std::vector<std::int64_t> missing;                     // per column: rows empty where the reference has text
  std::vector<std::vector<std::uint32_t>> firstMissing;  // per column: the first kListedMissingRows of them
  // Coverage: data rows with a key, and per column those of them with text.
  std::int64_t keys = 0;
  std::vector<std::int64_t> withText;
};

// Checks `group` over the data rows of `sheet`.
TranslationFindings checkTranslationGroup(const TranslationGroup& group, const Sheet& sheet);

// Writes the findings `found` noted, their messages from the rows of `sheet` (still loaded),
// in row order, each to `report`; then the columns whose translation has not begun and the
// empty translations not listed.
void reportTranslationFindings(MessageLanguage language, std::string_view file, const Sheet& sheet,
                               const TranslationFindings& found, const std::function<void(Finding)>& report);

// The coverage of the group `found` is of.
GroupCoverage coverageOf(std::string_view file, std::string_view sheet, const TranslationFindings& found);

}  // namespace langexport
