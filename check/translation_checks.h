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
#include "check/edge_space.h"
#include "check/coverage.h"
#include "check/finding.h"
#include "rules/mapping_table.h"
#include "rules/row_texts.h"
#include "simd/bytes_held.h"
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

// What one look over a text tells: whether it may hold a placeholder or an escape
// (kMayHoldPlaceholders: a `{`, `%` or `\`) and whether a tag (kMayHoldMarkup: a `<` or
// `[`). Most texts hold neither, and are compared by their ends alone. Its plain twins are
// mayHoldPlaceholders and mayHoldMarkup.
inline constexpr std::uint8_t kMayHoldPlaceholders = 1;
inline constexpr std::uint8_t kMayHoldMarkup = 2;
std::uint8_t textMarks(std::string_view text);

// The bytes a value's one look is for: those of the marks, then a comma and the line breaks,
// which the worksheet stage asks of every value.
inline constexpr HeldBytes kValueLookBytes = {{'{', '%', '\\', '<', '[', ',', '\n', '\r'}};
inline constexpr unsigned kHeldComma = 0x20;
inline constexpr unsigned kHeldLineBreak = 0xC0;
// The same places for a value of no language column: the comma and the line breaks only.
inline constexpr HeldBytes kValueBytes = {{',', ',', ',', ',', ',', ',', '\n', '\r'}};

// What the group checks need of a value text at first: whether it holds text, its marks,
// and white space at its ends, one byte. The worksheet stage notes it for each data row of a
// group's columns while it reads the row anyway, so that the group check reads again only
// the rows where something may differ.
inline constexpr std::uint8_t kLookHasText = 1;
inline constexpr std::uint8_t kLookStartsWithSpace = 8;
inline constexpr std::uint8_t kLookEndsWithSpace = 16;
std::uint8_t textLook(std::string_view text);  // kLookHasText | marks << 1 | the ends

// The marks of a text, given what bytesHeld(text, kValueLookBytes) said.
inline std::uint8_t marksHeld(unsigned held) {
  constexpr unsigned kPlaceholderBytes = 0x07;  // '{', '%', '\\' of kValueLookBytes
  constexpr unsigned kMarkupBytes = 0x18;       // '<', '['
  return static_cast<std::uint8_t>(((held & kPlaceholderBytes) != 0 ? kMayHoldPlaceholders : 0) |
                                   ((held & kMarkupBytes) != 0 ? kMayHoldMarkup : 0));
}

// textLook, given what bytesHeld(text, kValueLookBytes) said; inline, as the worksheet stage
// takes it for every text of a language column.
inline std::uint8_t textLookHeld(std::string_view text, unsigned held) {
  std::uint8_t look = static_cast<std::uint8_t>(marksHeld(held) << 1);
  if (!cleansToNothing(text)) look |= kLookHasText;
  if (hasEdgeSpace(text)) {
    if (isEdgeSpace(text, false)) look |= kLookStartsWithSpace;
    if (isEdgeSpace(text, true)) look |= kLookEndsWithSpace;
  }
  return look;
}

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
  std::vector<std::int64_t> positions;     // the columns' positions, in the same order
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

// What the worksheet stage noted of a group's data rows: for each column (in the group's
// order) the textLook of each data row, and each data row's key hash (0: no key).
struct GroupLooks {
  std::vector<const std::vector<std::uint8_t>*> columns;
  const std::vector<std::uint64_t>* keyHashes = nullptr;
};

// Checks `group` over the data rows of `sheet`; with `looks`, rows whose looks show nothing
// to compare are not read again (the same findings either way).
TranslationFindings checkTranslationGroup(const TranslationGroup& group, const Sheet& sheet,
                                          const GroupLooks* looks = nullptr);

// Writes the findings `found` noted, their messages from the rows of `sheet` (still loaded),
// in row order, each to `report`; then the columns whose translation has not begun and the
// empty translations not listed.
void reportTranslationFindings(MessageLanguage language, std::string_view file, const Sheet& sheet,
                               const TranslationFindings& found, const std::function<void(Finding)>& report);

// The coverage of the group `found` is of.
GroupCoverage coverageOf(std::string_view file, std::string_view sheet, const TranslationFindings& found);

}  // namespace langexport
