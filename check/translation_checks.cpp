/*
 * Compares the translations that stand side by side in a worksheet with a reference column, row by
 * row, and turns the differences into findings. translationGroups gathers the value columns;
 * checkTranslationGroup walks a group's data rows and keeps row positions, fault bits and counts;
 * reportTranslationFindings then reads the rows to report once more to word the messages, so it
 * needs the same sheet, unchanged. coverageOf takes its figures from the same findings. The check
 * bits of kChecksInOrder link the steps: a declaration switches them off, the row loop sets them,
 * and the report chooses its message by them.
 */
#include "check/translation_checks.h"

#include <algorithm>
#include <array>

#include "check/edge_space.h"
#include "check/finding_kinds.h"
#include "check/group_row_texts.h"
#include "check/language_columns.h"
#include "check/language_groups.h"
#include "check/markup_tags.h"
#include "check/placeholders.h"
#include "check/translation_messages.h"
#include "rules/row_texts.h"
#include "rules/sheet_layout.h"
#include "text/display_width.h"
#include "text/utf8_step.h"
#include "workbook/cell_address.h"
#include "workbook/sheet_rows.h"

namespace langexport {
namespace {

// Each check is a flag of its own, so that several fit in one std::uint8_t. The table below holds
// seven, which leaves room for one more.
struct CheckOfKind {
  std::uint8_t check;
  const FindingKind* kind;
};

// The findings of one row are sent in this order. A check added here also needs a branch in
// reportRowChecks, whose last case takes whatever is left as the same-as-source check.
constexpr CheckOfKind kChecksInOrder[] = {
    {kCheckPlaceholders, &kPlaceholderMismatch}, {kCheckMarkup, &kMarkupMismatch},
    {kCheckEscapes, &kEscapeMismatch},           {kCheckEdgeSpace, &kEdgeSpaceMismatch},
    {kCheckMissing, &kTranslationMissing},       {kCheckSameAsSource, &kSameAsSource},
    {kCheckTooLong, &kTextTooLong},
};

}  // namespace

// An unknown code gives 0, which changes nothing when translationGroups ORs it into a column's off
// bits.
std::uint8_t translationCheckOfCode(std::string_view code) {
  for (const CheckOfKind& c : kChecksInOrder) {
    if (c.kind->code == code) return c.check;
  }
  return 0;
}

std::uint8_t textMarks(std::string_view text) { return marksHeld(bytesHeld(text.data(), text.size(), kValueLookBytes)); }

// Packs what the row loop asks of a text into one byte: whether it has text, whether its ends are
// spaces, and the bits of textMarks. Columns can then be compared bit by bit without their texts.
std::uint8_t textLook(std::string_view text) {
  return textLookHeld(text, bytesHeld(text.data(), text.size(), kValueLookBytes));
}

// columns is indexed by mapping and needs an entry for each mapping that a group names.
// declarations may be shorter or hold nulls; such a mapping counts as undeclared. Mappings that
// share a value column become one TranslationColumn with several tables.
std::vector<TranslationGroup> translationGroups(const std::vector<SheetMapping>& mappings,
                                                const std::vector<ColumnPositions>& columns,
                                                const std::vector<const ColumnDeclaration*>& declarations) {
  std::vector<std::optional<std::size_t>> declared(mappings.size());
  for (std::size_t k = 0; k < mappings.size() && k < declarations.size(); ++k) {
    if (declarations[k] != nullptr) declared[k] = declarations[k]->language;
  }
  std::vector<TranslationGroup> groups;
  for (const LanguageGroup& languages : languageGroups(mappings, declared)) {
    TranslationGroup group;
    for (const GroupedMapping& member : languages.members) {
      const ColumnPositions at = columns[member.mapping];
      if (at.valueColumn < 0) continue;  // its header is not there: said already
      group.keyColumn = at.keyColumn;
      auto column = std::find_if(group.columns.begin(), group.columns.end(),
                                 [&](const TranslationColumn& c) { return c.column == at.valueColumn; });
      if (column == group.columns.end()) {
        // RowReading has fixed arrays of kMostGroupColumns, so a further column is left out along
        // with its table and declaration. A mapping onto a column already taken in is still added
        // below.
        if (group.columns.size() == kMostGroupColumns) continue;
        column = group.columns.insert(group.columns.end(), TranslationColumn{});
        column->column = at.valueColumn;
        column->header = mappings[member.mapping].valueHeader;
      }
      column->tables.push_back(mappings[member.mapping].table);
      if (const ColumnDeclaration* d = member.mapping < declarations.size() ? declarations[member.mapping] : nullptr) {
        // Several declarations of one column add up: the last width given wins, one source mark is
        // enough, and a check switched off once stays off. A negative width means that none was
        // given.
        if (d->maxWidth >= 0) column->maxWidth = d->maxWidth;
        column->source = column->source || d->source;
        for (const std::string& code : d->off) column->off = static_cast<std::uint8_t>(column->off | translationCheckOfCode(code));
      }
    }
    // Sorting has to come before the positions and the reference are set, since both go by the
    // index a column has afterwards.
    std::sort(group.columns.begin(), group.columns.end(),
              [](const TranslationColumn& a, const TranslationColumn& b) { return a.column < b.column; });
    const bool anyMax = std::any_of(group.columns.begin(), group.columns.end(),
                                    [](const TranslationColumn& c) { return c.maxWidth >= 0; });
    // A lone column has nothing to be compared with, so its group is kept only for a width limit.
    if (group.columns.size() < 2 && !anyMax) continue;
    for (const TranslationColumn& column : group.columns) group.positions.push_back(column.column);
    for (std::size_t c = 0; c < group.columns.size(); ++c) {
      // The leftmost declared source wins; any other is treated as a translation. Without one,
      // sourceDeclared stays false and the same-as-source check is left out.
      if (group.columns[c].source && !group.sourceDeclared) {
        group.reference = c;
        group.sourceDeclared = true;
      }
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `text` without its placeholders and tags (a format's escape `%%` kept as its one character),
// and when asked without its numbers and links too: what a width or a likeness of texts is
// taken over.
void stripped(std::string_view text, bool numbersAndLinks, std::string& out) {
  // "50%% of {0}" comes to "50% of ", and to "% of " when numbers go too.
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '{' || c == '}' || c == '%' || c == '\\') {
      // A length of 0 means that no placeholder starts here; the character is then kept as plain
      // text at the end of the loop.
      const PlaceholderAt found = placeholderAt(text, i);
      if (found.length > 0) {
        // A format's escape stands for its one character; a written break stays as written.
        if (found.isEscape) out.append(found.written != 0 ? text.substr(i, 2) : text.substr(i, 1));
        i += found.length;
        continue;
      }
    } else if (c == '<' || c == '[') {
      const MarkupTagAt found = markupTagAt(text, i);
      if (found.length > 0) {
        i += found.length;
        continue;
      }
    } else if (numbersAndLinks) {
      // Digits go one at a time and the signs between them stay, so "1.5" leaves ".".
      if (isDigit(c)) {
        ++i;
        continue;
      }
      // A link runs up to the next space, line feed or tab, so punctuation right behind it goes
      // with it.
      const std::string_view rest = text.substr(i);
      if (rest.starts_with("http://") || rest.starts_with("https://") || rest.starts_with("www.")) {
        while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\t') ++i;
        continue;
      }
    }
    out += c;
    ++i;
  }
}

// The result is a view into the buffer passed in and holds only while that is unchanged. faultsOf
// therefore needs two scratch strings for the two texts it compares.
std::string_view trimmedSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// Every ASCII character that is not a letter counts, digits and controls included;
// mayStayUntranslated relies on this to pass over numbers.
bool isPunctuation(char32_t c) {
  return (c < 0x80 && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
         (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) || c == 0xA0 || c == 0xB7;
}

// Texts a translation may well keep as they are: one character, digits and punctuation
// only, or all capitals (a name, an abbreviation).
bool mayStayUntranslated(std::string_view text) {
  // "OK!" has only capital letters and may stay; "Ok" has a small letter and may not. A single
  // ideograph may stay as one character, and an empty text as none. Spaces are not counted.
  std::size_t characters = 0;
  bool letters = false;
  bool lowerOrOther = false;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8StepAt(text, i);
    // Invalid bytes are taken as U+FFFD, which is neither punctuation nor a capital, so they count
    // as letters that are not capitals.
    const char32_t c = step.valid ? step.codePoint : 0xFFFD;
    i += step.length;
    if (c == ' ') continue;
    ++characters;
    if (isPunctuation(c)) continue;
    letters = true;
    if (!(c >= 'A' && c <= 'Z')) lowerOrOther = true;
  }
  return characters <= 1 || !letters || !lowerOrOther;
}

// Placeholders and tags add no width. The call overwrites scratch, so no view into it may be kept
// across it.
std::int64_t widthShown(std::string_view text, std::string& scratch) {
  stripped(text, false, scratch);
  return displayWidth(scratch);
}

bool samePlaceholders(const TextPlaceholders& a, const TextPlaceholders& b) {
  const auto same = [](const std::vector<Placeholder>& x, const std::vector<Placeholder>& y) {
    // The sizes are compared first because std::equal with three iterators reads as many elements
    // of y as x has.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), sameArgument);
  };
  return same(a.byName, b.byName) && same(a.inOrder, b.inOrder);
}

// One data row's texts of a group, read once per row, and the reference's readings.
struct RowReading {
  // One RowReading serves row after row, so a field keeps what was last written there until it is
  // filled again. The arrays follow the order of group.columns, and only the first columns.size()
  // entries are in use.
  std::array<RowTexts, kMostGroupColumns> row;
  std::array<std::string_view, kMostGroupColumns> texts;
  std::array<std::uint8_t, kMostGroupColumns> looks;  // textLook of each text
  std::string_view key;
  std::vector<std::string_view> referenceWritten;  // the reference's placeholders as written
  TextPlaceholders referencePlaceholders;
  TextMarkup referenceMarkup;
  TextPlaceholders placeholders;
  TextMarkup markup;
  std::string scratch;
  std::string scratchOther;
};

constexpr std::uint8_t kLookEnds = kLookStartsWithSpace | kLookEndsWithSpace;
// The marks stand one bit higher in a look than in textMarks; faultsOf shifts them back by the
// same step.
constexpr std::uint8_t kLookMarks = (kMayHoldPlaceholders | kMayHoldMarkup) << 1;

bool hasText(std::uint8_t look) { return (look & kLookHasText) != 0; }

// `withLooks`: work out each text's look too (else the worksheet stage's stand in reading.looks).
void readRow(const TranslationGroup& group, const Row& row, RowReading& reading, bool withLooks = true) {
  const std::size_t n = group.columns.size();
  groupRowTexts(row, group.keyColumn, std::span<const std::int64_t>(group.positions.data(), n),
                std::span<RowTexts>(reading.row.data(), n));
  // The columns share the group's key column, so the key read with the first one serves for the
  // row. A group needs at least one column here.
  reading.key = reading.row[0].key;
  for (std::size_t c = 0; c < n; ++c) {
    const RowTexts& texts = reading.row[c];
    reading.texts[c] = texts.value;
    if (withLooks) reading.looks[c] = textLook(texts.value);
  }
}

// Which checks column `c` fails against the reference in the row `reading` holds (the
// reference has text there, column c too). `referenceRead` says what of the reference was
// read already for this row (kMayHoldPlaceholders, kMayHoldMarkup, kReferenceWritten): each
// is read once, when first needed.
constexpr std::uint8_t kReferenceWritten = 4;

// The result may still hold checks that are switched off; both callers mask it with offFor. The
// call can overwrite reading.placeholders, reading.markup and the two scratch strings, so what
// they hold for one column does not outlast the next call.
std::uint8_t faultsOf(const TranslationGroup& group, std::size_t c, RowReading& reading, std::uint8_t& referenceRead) {
  const std::string_view reference = reading.texts[group.reference];
  const std::string_view text = reading.texts[c];
  std::uint8_t faults = 0;
  // The marks of either text count: a placeholder in the reference alone is as much a difference
  // as one in the translation alone.
  const std::uint8_t marks = static_cast<std::uint8_t>((reading.looks[group.reference] | reading.looks[c]) >> 1);
  const bool placeholdersMay = (marks & kMayHoldPlaceholders) != 0;
  const bool markupMay = (marks & kMayHoldMarkup) != 0;
  const auto readReference = [&](std::uint8_t what) {
    if ((referenceRead & what) != 0) return;
    if (what == kMayHoldPlaceholders) readPlaceholders(reference, reading.referencePlaceholders);
    if (what == kMayHoldMarkup) readMarkup(reference, reading.referenceMarkup);
    referenceRead = static_cast<std::uint8_t>(referenceRead | what);
  };
  // Most translations write their placeholders and tags as the reference does: one walk of
  // each says so, and only the others are read whole.
  if (placeholdersMay && (referenceRead & kReferenceWritten) == 0) {
    placeholdersWritten(reference, reading.referenceWritten);
    referenceRead = static_cast<std::uint8_t>(referenceRead | kReferenceWritten);
  }
  // Texts with the same written sequence skip both the placeholder and the escape check. The
  // others are read whole, since two placeholders written differently can still be the same to
  // sameArgument.
  if (placeholdersMay && !placeholdersWrittenAs(text, reading.referenceWritten)) {
    readReference(kMayHoldPlaceholders);
    readPlaceholders(text, reading.placeholders);
    if (!samePlaceholders(reading.referencePlaceholders, reading.placeholders)) faults |= kCheckPlaceholders;
    // Escapes are compared by number alone, so a line break may stand elsewhere in the
    // translation.
    if (reading.referencePlaceholders.newlineEscapes != reading.placeholders.newlineEscapes ||
        reading.referencePlaceholders.tabEscapes != reading.placeholders.tabEscapes) {
      faults |= kCheckEscapes;
    }
  }
  if (markupMay) readReference(kMayHoldMarkup);
  if (markupMay && !sameTagsInOrder(reading.referenceMarkup, text)) {
    readMarkup(text, reading.markup);
    // Tags in another order are no fault in themselves: once both texts are read, only the counts
    // decide.
    if (reading.referenceMarkup.counts != reading.markup.counts) faults |= kCheckMarkup;
  }
  // XOR leaves the bits in which the two differ: if only the reference starts with a space,
  // kLookStartsWithSpace remains.
  if (((reading.looks[group.reference] ^ reading.looks[c]) & kLookEnds) != 0) faults |= kCheckEdgeSpace;
  // "Level 5" and "Level 6" both come to "Level", which has small letters, so they count as the
  // same. Two texts of "{0}" come to nothing, which mayStayUntranslated lets pass.
  if (group.sourceDeclared) {
    stripped(reference, true, reading.scratch);
    stripped(text, true, reading.scratchOther);
    const std::string_view source = trimmedSpaces(reading.scratch);
    if (source == trimmedSpaces(reading.scratchOther) && !mayStayUntranslated(source)) faults |= kCheckSameAsSource;
  }
  return faults;
}

// A check switched off at the reference is off for the whole group, as each check masked here
// compares with that column. The width check concerns one column alone and goes by that column's
// own off bits.
std::uint8_t offFor(const TranslationGroup& group, std::size_t c) {
  return static_cast<std::uint8_t>(group.columns[c].off | group.columns[group.reference].off);
}

// Whether the row's looks leave anything to compare beyond whether each text is there: a
// placeholder or tag may stand in one, the ends differ, a width or the source is to be read.
bool worthReading(const TranslationGroup& group, const std::array<std::uint8_t, kMostGroupColumns>& looks,
                  bool widths) {
  if (widths || group.sourceDeclared) return true;
  const std::uint8_t reference = looks[group.reference];
  // With an empty reference there is nothing to compare; the other texts would matter only for
  // widths, which are dealt with above.
  if (!hasText(reference)) return false;
  for (std::size_t c = 0; c < group.columns.size(); ++c) {
    if (!hasText(looks[c])) continue;
    if (((reference | looks[c]) & kLookMarks) != 0 || ((reference ^ looks[c]) & kLookEnds) != 0) return true;
  }
  return false;
}

}  // namespace

// With looks, a row is judged by bytes gathered beforehand and its texts are read only where these
// leave something open; without them every data row is read. Positions are added in rising order,
// which reportTranslationFindings relies on when it merges found.rows with the missing rows.
TranslationFindings checkTranslationGroup(const TranslationGroup& group, const Sheet& sheet, const GroupLooks* looks) {
  TranslationFindings found;
  found.group = group;
  const std::size_t columns = group.columns.size();
  found.missing.assign(columns, 0);
  found.firstMissing.assign(columns, {});
  found.withText.assign(columns, 0);
  const bool widths = std::any_of(group.columns.begin(), group.columns.end(),
                                  [](const TranslationColumn& c) { return c.maxWidth >= 0; });
  // Looks not noted for every data row are not used: the rows are read instead.
  const std::size_t dataRows = rowCount(sheet) > kFirstDataPosition ? rowCount(sheet) - kFirstDataPosition : 0;
  if (looks != nullptr) {
    // The row loop indexes the looks by column and row without further tests, so a null column or
    // a wrong size anywhere discards them all. Each pointer is tested before its size is asked
    // for.
    const bool whole = std::all_of(looks->columns.begin(), looks->columns.end(),
                                   [&](const std::vector<std::uint8_t>* c) { return c != nullptr && c->size() == dataRows; }) &&
                       looks->columns.size() == columns &&
                       (looks->keyHashes == nullptr || looks->keyHashes->size() == dataRows);
    if (!whole) looks = nullptr;
  }
  RowReading reading;
  // Each column's looks as one array, so that the loop over the rows reads them directly.
  std::array<const std::uint8_t*, kMostGroupColumns> looksOf{};
  for (std::size_t c = 0; looks != nullptr && c < columns; ++c) looksOf[c] = looks->columns[c]->data();
  RowsInOrder rows(sheet);
  for (std::size_t r = kFirstDataPosition; r < rowCount(sheet); ++r) {
    bool keyed = false;
    // While this is false, reading.texts may still hold an earlier row, so the steps below that
    // use texts ask for it first.
    bool read = looks == nullptr;
    if (looks != nullptr) {
      const std::size_t at = r - kFirstDataPosition;
      std::uint8_t any = 0;
      // any gathers the bits that some column has, every those that all have; 0xFF is the neutral
      // start for &. If one of two columns starts with a space, any has that bit and every lacks
      // it, so any ^ every shows that the ends disagree.
      std::uint8_t every = 0xFF;
      for (std::size_t c = 0; c < columns; ++c) {
        const std::uint8_t look = looksOf[c][at];
        reading.looks[c] = look;
        any |= look;
        every &= look;
      }
      // A hash of 0 is taken as no key. When no key hashes are given, keys and withText stay 0.
      keyed = looks->keyHashes != nullptr && (*looks->keyHashes)[at] != 0;
      // Most rows: every language has text, none a placeholder or tag, and their ends agree.
      if (!widths && !group.sourceDeclared && (every & kLookHasText) != 0 && (any & kLookMarks) == 0 &&
          ((any ^ every) & kLookEnds) == 0) {
        // Every column has text, the reference among them, so the row counts as a reference row
        // and nothing is missing in it.
        ++found.referenceRows;
        if (keyed) {
          ++found.keys;
          for (std::size_t c = 0; c < columns; ++c) ++found.withText[c];
        }
        continue;
      }
      if (worthReading(group, reading.looks, widths)) {
        readRow(group, rows.at(r), reading, false);
        read = true;
      }
    } else {
      readRow(group, rows.at(r), reading);
      // A negative keyColumn means there is no key to read: the row is still compared, but not
      // counted as keyed.
      keyed = group.keyColumn >= 0 && (textLook(reading.key) & kLookHasText) != 0;
    }
    if (keyed) {
      ++found.keys;
      // Counted on keyed rows only, so withText never exceeds keys for a column.
      for (std::size_t c = 0; c < columns; ++c) found.withText[c] += hasText(reading.looks[c]) ? 1 : 0;
    }
    std::uint8_t rowFaults = 0;
    for (std::size_t c = 0; c < columns && read; ++c) {
      const TranslationColumn& column = group.columns[c];
      // Widths apply to the reference column too and need no text in it, hence a pass of their own
      // before the reference is tested.
      if (column.maxWidth >= 0 && hasText(reading.looks[c]) && (column.off & kCheckTooLong) == 0 &&
          widthShown(reading.texts[c], reading.scratch) > column.maxWidth) {
        rowFaults |= kCheckTooLong;
      }
    }
    // Where the reference is empty there is nothing to translate, so empty cells beside it do not
    // count as missing.
    if (hasText(reading.looks[group.reference])) {
      ++found.referenceRows;
      // Starts afresh for each row, because the reference's readings belong to one row; within the
      // row it saves reading them again for every column.
      std::uint8_t referenceRead = 0;
      for (std::size_t c = 0; c < columns; ++c) {
        if (c == group.reference) continue;
        const std::uint8_t off = offFor(group, c);
        if (!hasText(reading.looks[c])) {
          if ((off & kCheckMissing) != 0) continue;
          // The count goes on past kListedMissingRows while the positions stop there. The report
          // needs the full count to tell how many rows it did not list.
          if (found.missing[c]++ < static_cast<std::int64_t>(kListedMissingRows)) {
            found.firstMissing[c].push_back(static_cast<std::uint32_t>(r));
          }
          continue;
        }
        // Neither text may hold a placeholder or a tag, and their ends agree: nothing to compare.
        const std::uint8_t reference = reading.looks[group.reference];
        if (!read || (((reference | reading.looks[c]) & kLookMarks) == 0 && ((reference ^ reading.looks[c]) & kLookEnds) == 0 &&
                      !group.sourceDeclared)) {
          continue;
        }
        // The faults of all columns run together into one byte for the row; reportRowChecks works
        // out again which column has which.
        rowFaults = static_cast<std::uint8_t>(rowFaults | (faultsOf(group, c, reading, referenceRead) & ~off));
      }
    }
    if (rowFaults != 0) {
      found.rows.push_back(static_cast<std::uint32_t>(r));
      found.found.push_back(rowFaults);
    }
  }
  return found;
}

namespace {

// What the report of one group needs beside the findings: where it is and in which language.
struct GroupReport {
  MessageLanguage language;
  std::string_view file;
  // Held by reference, like the findings and the callback, so a GroupReport must not outlive the
  // call that made it.
  const Sheet& sheet;
  const TranslationFindings& found;
  const std::function<void(Finding)>& report;
};

const TranslationGroup& groupOf(const GroupReport& g) { return g.found.group; }

// rowNumber is the row's own number in the sheet, not the position that the findings keep.
std::string cellOf(const GroupReport& g, std::size_t c, std::int64_t rowNumber) {
  return cellAddress(groupOf(g).columns[c].column, rowNumber);
}

// Sends a finding at the first column of `at`, naming the others and the reference as related.
void sendRow(const GroupReport& g, const FindingKind& kind, std::string message, const std::vector<std::size_t>& at,
             const Row& row, bool withReference) {
  const std::int64_t rowNumber = row.number;
  // at must not be empty; the callers test this before they send.
  const TranslationColumn& own = groupOf(g).columns[at.front()];
  Finding finding = findingOf(kind, std::move(message));
  finding.file = std::string(g.file);
  finding.sheet = g.sheet.name;
  finding.hasSheet = true;
  finding.row = rowNumber;
  finding.column = own.column;
  // Named, wherever its row moves, by its own cell's table and the row's key.
  if (!own.tables.empty()) {
    // A column can feed several tables; the first one stands for them all.
    finding.table = own.tables.front();
    finding.key = std::string(rowTexts(row, ColumnPositions{groupOf(g).keyColumn, own.column}).key);
    finding.hasKey = true;
  }
  for (std::size_t k = 1; k < at.size(); ++k) {
    finding.related.push_back(RelatedCell{finding.file, finding.sheet, rowNumber, groupOf(g).columns[at[k]].column});
  }
  if (withReference) {
    finding.related.push_back(
        RelatedCell{finding.file, finding.sheet, rowNumber, groupOf(g).columns[groupOf(g).reference].column});
  }
  g.report(std::move(finding));
}

std::string sequence(const std::vector<Placeholder>& placeholders) {
  std::string out;
  for (const Placeholder& p : placeholders) {
    if (!out.empty()) out += ' ';
    out += p.written;
  }
  return out;
}

// The first placeholder one side has more often than the other, both sorted by argument.
TokenDifference firstUnmatched(const std::vector<Placeholder>& reference, const std::vector<Placeholder>& text) {
  // Walks both lists as in a merge. Take reference a b and text a a, with a sorting before b: the
  // first pair matches, then the text's second a sorts before b and is returned as Extra. The
  // missing b is not told, since only the first difference is.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < reference.size() || j < text.size()) {
    if (j == text.size() || (i < reference.size() && placeholderOrder(reference[i], text[j]))) {
      // The two empty fields in front are the language and the cell, which reportRowChecks fills
      // in.
      return TokenDifference{{}, {}, TokenFault::Lacks, std::string(reference[i].written), {}};
    }
    if (i == reference.size() || placeholderOrder(text[j], reference[i])) {
      return TokenDifference{{}, {}, TokenFault::Extra, std::string(text[j].written), {}};
    }
    ++i;
    ++j;
  }
  return TokenDifference{};
}

TokenDifference placeholderDifference(const TextPlaceholders& reference, const TextPlaceholders& text) {
  if (!std::equal(reference.byName.begin(), reference.byName.end(), text.byName.begin(), text.byName.end(), sameArgument)) {
    return firstUnmatched(reference.byName, text.byName);
  }
  // Copies are sorted because firstUnmatched needs sorted lists, while the last line still needs
  // the order in the texts. Reference a b against text b a is equal once sorted, so only the order
  // is at fault, and "b a" is given before "a b".
  std::vector<Placeholder> a = reference.inOrder;
  std::vector<Placeholder> b = text.inOrder;
  std::sort(a.begin(), a.end(), placeholderOrder);
  std::sort(b.begin(), b.end(), placeholderOrder);
  if (!std::equal(a.begin(), a.end(), b.begin(), b.end(), sameArgument)) return firstUnmatched(a, b);
  return TokenDifference{{}, {}, TokenFault::Order, sequence(text.inOrder), sequence(reference.inOrder)};
}

TokenDifference markupDifference(const TextMarkup& reference, const TextMarkup& text) {
  std::string scratch;
  const auto countOf = [](const TextMarkup& m, std::uint8_t tag) {
    for (const TagCount& c : m.counts) {
      if (c.tag == tag) return c;
    }
    // A tag that a text does not hold counts as all zeros, so a tag found on one side only comes
    // out as a difference in numbers.
    return TagCount{tag, 0, 0, 0, 0};
  };
  // Only the first differing tag by number is told, and only its first difference: how many there
  // are, then how many are closed, then the closing tags.
  for (std::uint8_t tag = 0; tag < kMarkupTagCount; ++tag) {
    const TagCount r = countOf(reference, tag);
    const TagCount t = countOf(text, tag);
    if (r == t) continue;
    const std::string shown(tagDisplay(tag, scratch));
    if (r.opens + r.voids != t.opens + t.voids) {
      return TokenDifference{{}, {}, r.opens + r.voids > t.opens + t.voids ? TokenFault::Lacks : TokenFault::Extra, shown, {}};
    }
    if (r.closed != t.closed) {
      return TokenDifference{{}, {}, r.closed > t.closed ? TokenFault::NotClosed : TokenFault::ClosesOpen, shown, {}};
    }
    std::string closing = shown;
    // Puts the slash behind the first character, so "<b>" becomes "</b>".
    closing.insert(1, "/");
    return TokenDifference{{}, {}, r.closes > t.closes ? TokenFault::Lacks : TokenFault::Extra, closing, {}};
  }
  return TokenDifference{};
}

// The findings of one row: each check in order, its languages at fault read again.
void reportRowChecks(const GroupReport& g, std::uint32_t position, std::uint8_t checks, RowReading& reading,
                     const std::vector<bool>& listedMissing) {
  const TranslationGroup& group = groupOf(g);
  const Row row = rowAt(g.sheet, position);
  const std::int64_t number = row.number;
  // The looks are worked out from the texts here, even if the row was first judged by looks passed
  // in. reportTranslationFindings uses reading.looks after the call.
  readRow(group, row, reading);
  const std::size_t ref = group.reference;
  const ReferenceCell reference{group.columns[ref].header, cellOf(g, ref, number)};
  // The findings keep one byte per row, so the columns at fault are found by comparing each of
  // them again.
  const auto columnsAtFault = [&](std::uint8_t check) {
    std::vector<std::size_t> at;
    if (!hasText(reading.looks[ref])) return at;
    for (std::size_t c = 0; c < group.columns.size(); ++c) {
      if (c == ref || !hasText(reading.looks[c]) || (offFor(group, c) & check) != 0) continue;
      std::uint8_t referenceRead = 0;
      if ((faultsOf(group, c, reading, referenceRead) & check) != 0) at.push_back(c);
    }
    return at;
  };
  for (const CheckOfKind& each : kChecksInOrder) {
    const std::uint8_t check = each.check;
    // Comes before the test of checks because the row loop never sets this bit: missing texts are
    // kept as counts and positions. An empty listedMissing means this row is not to list them.
    if (check == kCheckMissing) {
      if (listedMissing.empty()) continue;
      std::vector<std::size_t> at;
      std::vector<LanguageCell> empty;
      for (std::size_t c = 0; c < group.columns.size(); ++c) {
        // The off bits need no test: a column with this check off has no missing count, so its
        // entry in listedMissing is false.
        if (!listedMissing[c] || hasText(reading.looks[c]) || !hasText(reading.looks[ref])) continue;
        // The first cell's address stays empty, as the finding itself stands at that cell.
        empty.push_back(LanguageCell{group.columns[c].header, at.empty() ? std::string() : cellOf(g, c, number)});
        at.push_back(c);
      }
      if (!at.empty()) sendRow(g, kTranslationMissing, translationMissingMessage(g.language, reference, empty), at, row, true);
      continue;
    }
    if ((checks & check) == 0) continue;
    if (check == kCheckTooLong) {
      std::vector<std::size_t> at;
      std::vector<WidthFault> faults;
      for (std::size_t c = 0; c < group.columns.size(); ++c) {
        const TranslationColumn& column = group.columns[c];
        // These conditions must match those in checkTranslationGroup, or a row it marked as too
        // long could end up without a finding.
        if (column.maxWidth < 0 || !hasText(reading.looks[c]) || (column.off & kCheckTooLong) != 0) continue;
        const std::int64_t width = widthShown(reading.texts[c], reading.scratch);
        if (width <= column.maxWidth) continue;
        faults.push_back(WidthFault{column.header, at.empty() ? std::string() : cellOf(g, c, number), width, column.maxWidth});
        at.push_back(c);
      }
      if (!at.empty()) sendRow(g, kTextTooLong, textTooLongMessage(g.language, faults), at, row, false);
      continue;
    }
    const std::vector<std::size_t> at = columnsAtFault(check);
    if (at.empty()) continue;
    std::vector<TokenDifference> tokens;
    std::vector<CountDifference> counts;
    std::vector<EdgeDifference> edges;
    std::vector<LanguageCell> same;
    // faultsOf reads the reference only as far as it has to, so without this the readings could
    // still be those of an earlier row.
    readPlaceholders(reading.texts[ref], reading.referencePlaceholders);
    readMarkup(reading.texts[ref], reading.referenceMarkup);
    for (std::size_t k = 0; k < at.size(); ++k) {
      const std::size_t c = at[k];
      const std::string_view text = reading.texts[c];
      const std::string header = group.columns[c].header;
      const std::string cell = k == 0 ? std::string() : cellOf(g, c, number);
      // Read again for each column, because columnsAtFault ran through all of them and left behind
      // the last one it read.
      if (check == kCheckPlaceholders || check == kCheckEscapes) readPlaceholders(text, reading.placeholders);
      if (check == kCheckPlaceholders) {
        TokenDifference d = placeholderDifference(reading.referencePlaceholders, reading.placeholders);
        d.language = header;
        d.cell = cell;
        tokens.push_back(std::move(d));
      } else if (check == kCheckMarkup) {
        readMarkup(text, reading.markup);
        TokenDifference d = markupDifference(reading.referenceMarkup, reading.markup);
        d.language = header;
        d.cell = cell;
        tokens.push_back(std::move(d));
      } else if (check == kCheckEscapes) {
        const TextPlaceholders& r = reading.referencePlaceholders;
        const TextPlaceholders& t = reading.placeholders;
        // One difference is told per column, line feeds before tabs. With two "\n" in the
        // reference and one in the text, the counts given are 1, then 2.
        const bool newline = r.newlineEscapes != t.newlineEscapes;
        counts.push_back(CountDifference{header, cell, newline ? "\\n" : "\\t", newline ? t.newlineEscapes : t.tabEscapes,
                                         newline ? r.newlineEscapes : r.tabEscapes});
      } else if (check == kCheckEdgeSpace) {
        const std::string_view r = reading.texts[ref];
        // A difference at the start is told before one at the end. For reference "Hi " and text
        // "Hi" the starts agree, so the entry says the end (true) and that the text has no space
        // there (false).
        const bool start = isEdgeSpace(r, false) != isEdgeSpace(text, false);
        edges.push_back(EdgeDifference{header, cell, !start, isEdgeSpace(text, !start)});
      } else {
        same.push_back(LanguageCell{header, cell});
      }
    }
    std::string message = check == kCheckPlaceholders ? placeholderMismatchMessage(g.language, reference, tokens)
                          : check == kCheckMarkup     ? markupMismatchMessage(g.language, reference, tokens)
                          : check == kCheckEscapes    ? escapeMismatchMessage(g.language, reference, counts)
                          : check == kCheckEdgeSpace  ? edgeSpaceMismatchMessage(g.language, reference, edges)
                                                      : sameAsSourceMessage(g.language, reference, same);
    sendRow(g, *each.kind, std::move(message), at, row, true);
  }
}

// For findings about a whole column: no row, table or key is set.
void sendAtColumn(const GroupReport& g, const FindingKind& kind, std::string message, std::size_t c) {
  Finding finding = findingOf(kind, std::move(message));
  finding.file = std::string(g.file);
  finding.sheet = g.sheet.name;
  finding.hasSheet = true;
  finding.column = groupOf(g).columns[c].column;
  g.report(std::move(finding));
}

}  // namespace

void reportTranslationFindings(MessageLanguage language, std::string_view file, const Sheet& sheet,
                               const TranslationFindings& found, const std::function<void(Finding)>& report) {
  const GroupReport g{language, file, sheet, found, report};
  const TranslationGroup& group = found.group;
  const std::size_t columns = group.columns.size();
  // A column empty in more than half the rows where the reference has text has not begun: one
  // finding for it. The others' empty cells are listed by row, the first rows only.
  std::vector<bool> begun(columns, false);
  std::vector<std::uint32_t> listed;
  for (std::size_t c = 0; c < columns; ++c) {
    if (found.missing[c] == 0) continue;
    // With 10 reference rows, 5 empty cells still count as begun (10 <= 10) and 6 do not (12 >
    // 10). A column with nothing missing stays false too, so the loop after the rows tests the
    // count first.
    begun[c] = found.missing[c] * 2 <= found.referenceRows;
    if (begun[c]) listed.insert(listed.end(), found.firstMissing[c].begin(), found.firstMissing[c].end());
  }
  // A row may be empty in several columns, hence the sort and the removal of doubles. Each column
  // kept its first kListedMissingRows rows, so the first that many of the merged list are the
  // first of the whole sheet.
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  if (listed.size() > kListedMissingRows) listed.resize(kListedMissingRows);
  std::vector<std::int64_t> listedOf(columns, 0);
  RowReading reading;
  const std::vector<bool> none;
  std::size_t next = 0;
  // Merges two rising lists so that findings go out in row order and a row in both is reported
  // once. With rows 4, 9 and listed 2, 4, 12 the order is 2, 4 (with its faults), 9, 12. The extra
  // turn with UINT32_MAX lets out the listed rows behind the last faulty one.
  for (std::size_t k = 0; k <= found.rows.size(); ++k) {
    const std::uint32_t position = k < found.rows.size() ? found.rows[k] : UINT32_MAX;
    for (; next < listed.size() && listed[next] <= position; ++next) {
      const std::uint8_t checks = listed[next] == position ? found.found[k] : 0;
      reportRowChecks(g, listed[next], checks, reading, begun);
      // reading still holds the row just reported, so its looks tell which columns were listed as
      // empty there.
      for (std::size_t c = 0; c < columns; ++c) listedOf[c] += begun[c] && !hasText(reading.looks[c]) ? 1 : 0;
    }
    if (k < found.rows.size() && (next == 0 || listed[next - 1] != position)) {
      reportRowChecks(g, position, found.found[k], reading, none);
    }
  }
  std::vector<LanguageCount> unlisted;
  // columns stands for none yet; the finding is placed at the leftmost column that has unlisted
  // rows.
  std::size_t firstUnlisted = columns;
  for (std::size_t c = 0; c < columns; ++c) {
    if (found.missing[c] == 0) continue;
    if (!begun[c]) {
      sendAtColumn(g, kTranslationMissing,
                   translationNotBegunMessage(language, group.columns[c].header, group.columns[group.reference].header,
                                              found.missing[c], found.referenceRows),
                   c);
    } else if (found.missing[c] > listedOf[c]) {
      // A column with 30 empty cells, 20 of them listed, is given here with 10.
      unlisted.push_back(LanguageCount{group.columns[c].header, found.missing[c] - listedOf[c]});
      if (firstUnlisted == columns) firstUnlisted = c;
    }
  }
  if (!unlisted.empty()) {
    sendAtColumn(g, kTranslationMissing, translationsMissingUnlistedMessage(language, unlisted), firstUnlisted);
  }
}

GroupCoverage coverageOf(std::string_view file, std::string_view sheet, const TranslationFindings& found) {
  GroupCoverage coverage;
  coverage.file = std::string(file);
  coverage.sheet = std::string(sheet);
  for (const TranslationColumn& column : found.group.columns) {
    for (const std::string& table : column.tables) {
      // Tables keep the order in which they are first met, each named once even if several columns
      // feed it.
      if (std::find(coverage.tables.begin(), coverage.tables.end(), table) == coverage.tables.end()) {
        coverage.tables.push_back(table);
      }
    }
    coverage.languages.push_back(column.header);
  }
  // withText runs in the order of group.columns, as languages does, so equal indexes belong
  // together.
  coverage.withText = found.withText;
  coverage.keys = found.keys;
  return coverage;
}

}  // namespace langexport
