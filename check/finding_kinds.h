/*
 * Pairs the code and severity of each kind of finding in a compile-time constant and starts
 * findings from them. findingOf copies both into a Finding, from where the report functions write
 * them out, so a kind's severity is decided here and not where the mistake is found. The array of
 * kinds is written by hand: a new kind needs its constant and an entry there.
 */
#pragma once
// The kinds of finding: each has a stable code (also the JSON "code") and a severity.
#include <string>
#include <string_view>
#include <utility>

#include "check/finding.h"

namespace langexport {

struct FindingKind {
  // Views a string literal, which lives as long as the program, so a copied kind stays valid.
  std::string_view code;
  Severity severity;
};

inline constexpr FindingKind kDuplicateKey{"duplicate-key", Severity::Error};
inline constexpr FindingKind kHeaderNotFound{"header-not-found", Severity::Error};
// Shifted and moved header rows are separate kinds with separate codes: whoever filters the JSON
// by code has to name both.
inline constexpr FindingKind kHeaderRowShifted{"header-row-shifted", Severity::Error};
inline constexpr FindingKind kHeaderRowMoved{"header-row-moved", Severity::Error};
inline constexpr FindingKind kMappingRowRepeated{"mapping-row-repeated", Severity::Warning};
inline constexpr FindingKind kDataRowShifted{"data-row-shifted", Severity::Error};
// DuplicateKeys keeps no entry for an empty key, so empty keys never become duplicate candidates
// and are told by this kind instead.
inline constexpr FindingKind kEmptyKey{"empty-key", Severity::Error};
// Severity differs among the text kinds: a comma is an error in a key but a warning in a value,
// and white space or a line break in a key is a warning.
inline constexpr FindingKind kKeyComma{"key-comma", Severity::Error};
inline constexpr FindingKind kKeyWhiteSpace{"key-white-space", Severity::Warning};
inline constexpr FindingKind kKeyLineBreak{"key-line-break", Severity::Warning};
inline constexpr FindingKind kValueComma{"value-comma", Severity::Warning};
inline constexpr FindingKind kDuplicateHeader{"duplicate-header", Severity::Warning};
inline constexpr FindingKind kTableNameOutside{"table-name-outside", Severity::Error};
inline constexpr FindingKind kTableNameUnusable{"table-name-unusable", Severity::Error};
inline constexpr FindingKind kTableFolderMissing{"table-folder-missing", Severity::Error};
inline constexpr FindingKind kShortMappingRow{"short-mapping-row", Severity::Error};
inline constexpr FindingKind kMappingSheetMissing{"mapping-sheet-missing", Severity::Warning};
inline constexpr FindingKind kTableNameClash{"table-name-clash", Severity::Warning};
inline constexpr FindingKind kMappingOnOtherSheet{"mapping-on-other-sheet", Severity::Warning};
inline constexpr FindingKind kStaleTable{"stale-table", Severity::Warning};
inline constexpr FindingKind kWorkbookUnreadable{"workbook-unreadable", Severity::Error};
inline constexpr FindingKind kListLineMalformed{"list-line-malformed", Severity::Warning};
inline constexpr FindingKind kListSheetMissing{"list-sheet-missing", Severity::Warning};
inline constexpr FindingKind kDecodeFailed{"decode-failed", Severity::Error};
inline constexpr FindingKind kNotSpreadsheet{"not-spreadsheet", Severity::Error};
inline constexpr FindingKind kMappingWorkbookFailed{"mapping-workbook-failed", Severity::Error};
inline constexpr FindingKind kListUnreadable{"list-unreadable", Severity::Error};
inline constexpr FindingKind kCellError{"cell-error", Severity::Error};
inline constexpr FindingKind kNumberShownOtherwise{"number-shown-otherwise", Severity::Warning};
inline constexpr FindingKind kHiddenRow{"hidden-row", Severity::Warning};
inline constexpr FindingKind kHiddenColumn{"hidden-column", Severity::Warning};
inline constexpr FindingKind kKeyMerged{"key-merged", Severity::Error};

// Holds each constant above once, in an order that differs from theirs (kHeaderRowMoved stands
// near the end), so a position here says nothing about where a kind is declared.
inline constexpr FindingKind kAllFindingKinds[] = {
    kDuplicateKey,     kHeaderNotFound,     kHeaderRowShifted,   kDataRowShifted,       kEmptyKey,
    kKeyComma,         kKeyWhiteSpace,      kKeyLineBreak,       kValueComma,           kDuplicateHeader,
    kTableNameOutside, kShortMappingRow,    kMappingSheetMissing, kTableNameClash,      kMappingOnOtherSheet,
    kStaleTable,       kWorkbookUnreadable, kListLineMalformed,  kListSheetMissing,     kDecodeFailed,
    kNotSpreadsheet,   kMappingWorkbookFailed, kListUnreadable,   kTableNameUnusable,    kTableFolderMissing,
    kHeaderRowMoved,   kMappingRowRepeated,    kCellError,        kNumberShownOtherwise, kHiddenRow,
    kHiddenColumn,     kKeyMerged,
};

// A finding of this kind with its message; the caller fills in where it stands.
inline Finding findingOf(const FindingKind& kind, std::string message) {
  Finding f;
  f.severity = kind.severity;
  f.code = std::string(kind.code);
  // The message was taken by value, so moving it on spares a second copy of the text.
  f.message = std::move(message);
  return f;
}

}  // namespace langexport
