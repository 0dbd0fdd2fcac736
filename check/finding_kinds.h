/*
 * Holds the check's catalogue of mistakes as compile-time data and starts findings from it. The
 * named constants are bound to entries of one array by looking up their codes during compilation,
 * and findingOf copies a kind's code and severity into a new Finding. A code that is known only as
 * run-time text goes through findingKindNamed instead, which can come back empty-handed. To add a
 * kind, put its entry in the array first, then a constant that looks it up; the other way round
 * does not compile.
 */
#pragma once
// The kinds of finding, in one list: each has a stable code (also the JSON "code"), a
// severity and a one-line description in both languages (no parameters), from which every
// table of kinds is made (the check's, the JSON codes, the designer guide's, a CI form's
// rules). A kind is named in code only through `findingKind(code)`, which refuses at compile
// time a code the list lacks, so no kind can stand outside the list.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "check/finding.h"

namespace langexport {

// The texts are views, so what they point at must outlive the kind, as the string literals in the
// list do. Entries are filled by position: swapping the two summaries of an entry would still
// compile and show each in the wrong language. Severity belongs to the kind, so a mistake that is
// sometimes an error and sometimes a warning needs two kinds.
struct FindingKind {
  std::string_view code;
  Severity severity;
  std::string_view summaryEnglish;
  std::string_view summaryChinese;
};

// Being inline, this is one array for the whole program however many sources include it, so a kind
// has the same address everywhere. Each code must stand here once: both lookups stop at the first
// match, so a second entry with the same code could not be found by it. The order does not matter
// to the lookups, but whatever walks the array gets the kinds in this order.
inline constexpr FindingKind kAllFindingKinds[] = {
    {"duplicate-key", Severity::Error, "A key stands twice in one table.", "同一张表里的键重复。"},
    {"header-not-found", Severity::Error, "A header named by the mapping workbook is not in the header row.",
     "映射表指定的表头在表头行里找不到。"},
    {"header-row-shifted", Severity::Error, "Blank rows that Excel left out moved the header row.",
     "Excel 保存时略去的空行让表头行错位了。"},
    {"data-row-shifted", Severity::Error, "Blank rows that Excel left out moved the first data row.",
     "Excel 保存时略去的空行让第一行数据错位了。"},
    {"empty-key", Severity::Error, "A row has a value but an empty key.", "某一行的值不为空，键却是空的。"},
    {"key-comma", Severity::Error, "A key holds a comma, which splits the table's line.", "键里有逗号，会把表格的一行拆开。"},
    {"key-white-space", Severity::Warning, "A key starts or ends with a space.", "键的开头或结尾有空格。"},
    {"key-line-break", Severity::Warning, "A key holds a line break.", "键里有换行。"},
    {"value-comma", Severity::Warning, "Values of a column hold commas.", "某一列的值里有逗号。"},
    {"duplicate-header", Severity::Warning, "One header stands in two columns of the header row.",
     "同一个表头出现在表头行的两列里。"},
    {"table-name-outside", Severity::Error, "A table name leads outside the table folder.",
     "表名会写到表格文件夹外面。"},
    {"short-mapping-row", Severity::Error, "A mapping row has fewer cells than it needs.", "映射表的某一行格子不够。"},
    {"mapping-sheet-missing", Severity::Warning, "No listed workbook holds a mapped worksheet.",
     "映射的工作表在清单里的工作簿中都没有。"},
    {"table-name-clash", Severity::Warning, "Two table names name one file.", "两个写法不同的表名指向同一个文件。"},
    {"mapping-on-other-sheet", Severity::Error, "Mapping rows stand on a worksheet other than the first, which is not read.",
     "映射写在了第一个工作表以外，那里不会被读取。"},
    {"stale-table", Severity::Warning, "An old table that no mapping writes any more.", "表格文件夹里有不再被任何映射写入的旧表。"},
    {"workbook-unreadable", Severity::Error, "A listed workbook cannot be read.", "清单里的工作簿读不了。"},
    {"list-line-malformed", Severity::Warning, "A line of the workbook list does not have the form \"file name:worksheet name\".",
     "工作簿清单里的一行不是“文件名:工作表名”的格式。"},
    {"list-sheet-missing", Severity::Warning, "The workbook list names a worksheet the workbook lacks.",
     "清单写的工作表在工作簿里不存在。"},
    {"decode-failed", Severity::Error, "A workbook could not be decoded to its end.", "工作簿解码到一半出错。"},
    {"not-spreadsheet", Severity::Error, "A workbook is saved in a format the tool cannot read.",
     "工作簿保存成了工具读不了的格式。"},
    {"mapping-workbook-failed", Severity::Error, "The mapping workbook cannot be read.", "映射表读不了。"},
    {"list-unreadable", Severity::Error, "The workbook list cannot be read.", "工作簿清单读不了。"},
    {"table-name-unusable", Severity::Error, "A table name Windows cannot take as a file name.",
     "表名在 Windows 上不能当文件名。"},
    {"table-folder-missing", Severity::Error, "The folder a table goes in does not exist.", "表格要放进的文件夹不存在。"},
    {"header-row-moved", Severity::Error, "The headers stand in another of the first ten rows.",
     "表头不在表头行，而在前 10 行中的另一行。"},
    {"mapping-row-repeated", Severity::Warning, "A mapping row repeats an earlier one word for word.",
     "映射表里有一行和前面某一行完全相同。"},
    {"cell-error", Severity::Error, "A key or value is a formula error, which the table gets as text.",
     "键或值是公式错误，表里会得到这几个字。"},
    {"number-shown-otherwise", Severity::Warning, "A number whose format makes Excel show it otherwise than the table gets it.",
     "数字的单元格格式让 Excel 显示的样子和表里得到的不同。"},
    {"hidden-row", Severity::Warning, "A hidden row holds texts that are exported all the same.",
     "隐藏的行里有文字，照样会导出。"},
    {"hidden-column", Severity::Warning, "A key or value column is hidden, and its texts are exported all the same.",
     "键列或值列是隐藏的，里面的文字照样会导出。"},
    {"key-merged", Severity::Error, "A key cell lies in a merged area, so the rows below it have empty keys.",
     "键单元格在合并单元格里，下面几行的键是空的。"},
    {"workbook-twin", Severity::Warning, "A workbook has a twin in the other format beside it, which is not read.",
     "工作簿旁边有另一种格式的同名文件，那个文件不会被读取。"},
    {"mapping-sheet-gone", Severity::Error, "No listed workbook holds a mapped worksheet any more, so its table keeps old text.",
     "清单里的工作簿中已经没有映射的工作表，它的表一直保留旧内容。"},
    {"list-sheet-unmapped", Severity::Warning, "The workbook list names a worksheet that differs from a mapped one only in spaces, case or width.",
     "清单写的工作表名和映射的工作表名只差空格、大小写或全半角。"},
    {"formula-without-result", Severity::Error, "A key or value is a formula whose result the file does not store, so the table gets an empty text.",
     "键或值是公式，文件里却没有保存它的结果，表里会得到空文字。"},
    {"number-digits-lost", Severity::Warning, "Numbers of a column are too long for Excel, which keeps 15 digits.",
     "某一列的数字太长，Excel 只保留 15 位有效数字。"},
    {"number-not-as-shown", Severity::Warning, "Numbers of a column reach the table otherwise than Excel shows them.",
     "某一列的数字写进表里的样子和 Excel 显示的不同。"},
    {"boolean-as-number", Severity::Warning, "Cells of a column hold TRUE or FALSE, which the table gets as 1 or 0.",
     "某一列的单元格是 TRUE 或 FALSE，表里得到的是 1 或 0。"},
    {"line-break-glues-words", Severity::Warning, "Line breaks in values of a column stand between words, which the table glues together.",
     "某一列的值里的换行夹在两个单词之间，表里会把它们连在一起。"},
    {"declaration-unknown", Severity::Warning, "A mapping row's declaration (the cell after the table name) holds a word it does not know.",
     "映射行的声明（表名后面一格）里有认不出的词。"},
    {"placeholder-mismatch", Severity::Error, "A translation's placeholders differ from those of its reference language.",
     "译文的占位符与参照语言的不同。"},
    {"markup-mismatch", Severity::Error, "A translation's rich-text tags differ from those of its reference language.",
     "译文的富文本标签与参照语言的不同。"},
    {"escape-mismatch", Severity::Warning, "A translation holds another number of \\n or \\t escapes than its reference language.",
     "译文里 \\n 或 \\t 的个数与参照语言的不同。"},
    {"edge-space-mismatch", Severity::Warning, "A translation starts or ends with white space otherwise than its reference language.",
     "译文开头或结尾的空白与参照语言的不一致。"},
    {"translation-missing", Severity::Warning, "A translation is empty where its reference language has text.",
     "参照语言有文字，译文却是空的。"},
    {"same-as-source", Severity::Warning, "A translation is the same as its declared source.", "译文与声明的源语言相同，没有翻译。"},
    {"text-too-long", Severity::Error, "A text is wider than the max its mapping row declares.", "文字宽度超过了映射行声明的最长值。"},
};

// The bytes of the whole array divided by those of one entry, so the count follows the list when
// an entry is added or removed.
inline constexpr std::size_t kFindingKindCount = sizeof(kAllFindingKinds) / sizeof(kAllFindingKinds[0]);

// The kind with this code; a code the list lacks does not compile.
consteval const FindingKind& findingKind(std::string_view code) {
  // The loop variable has to be a reference: a copy would be a local that is gone on return, while
  // an entry of the array lives as long as the program, which is what lets the constants below be
  // constexpr references.
  for (const FindingKind& kind : kAllFindingKinds) {
    if (kind.code == code) return kind;
  }
  // Reaching a throw keeps the call from being a constant expression, and a consteval call must be
  // one, so the build stops and nothing is thrown at run time. For example, "duplicate-keys"
  // matches no entry, falls out of the loop and is refused here.
  throw "no finding kind has this code";
}

// The kind with this code, found at run time (a baseline or a test); nullptr when none has it.
inline const FindingKind* findingKindNamed(std::string_view code) {
  // The match is exact, case included: "Duplicate-Key" does not find "duplicate-key". The pointer
  // returned is to the list's own entry, which the caller must not free.
  for (const FindingKind& kind : kAllFindingKinds) {
    if (kind.code == code) return &kind;
  }
  // Callers have to test for this before reading the kind, since a code that comes from outside
  // the source, such as one renamed in the list since it was written down, may be unknown.
  return nullptr;
}

// Each constant refers to its list entry and is no copy: kDuplicateKey is kAllFindingKinds[0]
// itself. Changing a code in the list without changing it here stops the build, but an entry with
// no constant compiles unnoticed. The order here is free, as the lookup goes by code.
inline constexpr const FindingKind& kDuplicateKey = findingKind("duplicate-key");
inline constexpr const FindingKind& kHeaderNotFound = findingKind("header-not-found");
inline constexpr const FindingKind& kHeaderRowShifted = findingKind("header-row-shifted");
// Kept apart from kHeaderRowShifted, which blames blank rows that Excel left out; this one says
// only that the headers stand in another of the first ten rows.
inline constexpr const FindingKind& kHeaderRowMoved = findingKind("header-row-moved");
inline constexpr const FindingKind& kMappingRowRepeated = findingKind("mapping-row-repeated");
inline constexpr const FindingKind& kDataRowShifted = findingKind("data-row-shifted");
inline constexpr const FindingKind& kEmptyKey = findingKind("empty-key");
inline constexpr const FindingKind& kKeyComma = findingKind("key-comma");
inline constexpr const FindingKind& kKeyWhiteSpace = findingKind("key-white-space");
inline constexpr const FindingKind& kKeyLineBreak = findingKind("key-line-break");
// A comma is a warning in a value but an error in a key (kKeyComma), and as severity is fixed per
// kind, the two cannot share one.
inline constexpr const FindingKind& kValueComma = findingKind("value-comma");
inline constexpr const FindingKind& kDuplicateHeader = findingKind("duplicate-header");
inline constexpr const FindingKind& kTableNameOutside = findingKind("table-name-outside");
inline constexpr const FindingKind& kTableNameUnusable = findingKind("table-name-unusable");
inline constexpr const FindingKind& kTableFolderMissing = findingKind("table-folder-missing");
inline constexpr const FindingKind& kShortMappingRow = findingKind("short-mapping-row");
inline constexpr const FindingKind& kMappingSheetMissing = findingKind("mapping-sheet-missing");
inline constexpr const FindingKind& kTableNameClash = findingKind("table-name-clash");
inline constexpr const FindingKind& kMappingOnOtherSheet = findingKind("mapping-on-other-sheet");
inline constexpr const FindingKind& kStaleTable = findingKind("stale-table");
inline constexpr const FindingKind& kWorkbookUnreadable = findingKind("workbook-unreadable");
inline constexpr const FindingKind& kListLineMalformed = findingKind("list-line-malformed");
inline constexpr const FindingKind& kListSheetMissing = findingKind("list-sheet-missing");
// This means reading began and broke off before the workbook's end, whereas kWorkbookUnreadable is
// for one that cannot be read and kNotSpreadsheet for one saved in the wrong format.
inline constexpr const FindingKind& kDecodeFailed = findingKind("decode-failed");
inline constexpr const FindingKind& kNotSpreadsheet = findingKind("not-spreadsheet");
inline constexpr const FindingKind& kMappingWorkbookFailed = findingKind("mapping-workbook-failed");
inline constexpr const FindingKind& kListUnreadable = findingKind("list-unreadable");
inline constexpr const FindingKind& kCellError = findingKind("cell-error");
inline constexpr const FindingKind& kNumberShownOtherwise = findingKind("number-shown-otherwise");
inline constexpr const FindingKind& kHiddenRow = findingKind("hidden-row");
inline constexpr const FindingKind& kHiddenColumn = findingKind("hidden-column");
inline constexpr const FindingKind& kKeyMerged = findingKind("key-merged");
inline constexpr const FindingKind& kWorkbookTwin = findingKind("workbook-twin");
// Like kMappingSheetMissing, no listed workbook holds the worksheet, but this is an error because
// a table is left that keeps its old text.
inline constexpr const FindingKind& kMappingSheetGone = findingKind("mapping-sheet-gone");
// The near miss of a mapped name, differing only in spaces, case or width; kListSheetMissing is
// for a worksheet the workbook itself lacks.
inline constexpr const FindingKind& kListSheetUnmapped = findingKind("list-sheet-unmapped");
// Here the file stores no result and the table gets an empty text; with kCellError there is a
// result, an error, and its text goes into the table.
inline constexpr const FindingKind& kFormulaWithoutResult = findingKind("formula-without-result");
inline constexpr const FindingKind& kNumberDigitsLost = findingKind("number-digits-lost");
// Easily mixed up with kNumberShownOtherwise, and the compiler accepts either: that one describes
// a single number and its cell format, this one the numbers of a column.
inline constexpr const FindingKind& kNumberNotAsShown = findingKind("number-not-as-shown");
inline constexpr const FindingKind& kBooleanAsNumber = findingKind("boolean-as-number");
inline constexpr const FindingKind& kLineBreakGluesWords = findingKind("line-break-glues-words");
inline constexpr const FindingKind& kDeclarationUnknown = findingKind("declaration-unknown");
// From here to kSameAsSource a translation is judged against another language's text: differing
// placeholders and tags are errors, the other four kinds warnings. kTextTooLong, an error too,
// measures a text against its declared max instead.
inline constexpr const FindingKind& kPlaceholderMismatch = findingKind("placeholder-mismatch");
inline constexpr const FindingKind& kMarkupMismatch = findingKind("markup-mismatch");
inline constexpr const FindingKind& kEscapeMismatch = findingKind("escape-mismatch");
inline constexpr const FindingKind& kEdgeSpaceMismatch = findingKind("edge-space-mismatch");
inline constexpr const FindingKind& kTranslationMissing = findingKind("translation-missing");
inline constexpr const FindingKind& kSameAsSource = findingKind("same-as-source");
inline constexpr const FindingKind& kTextTooLong = findingKind("text-too-long");

// A finding of this kind with its message; the caller fills in where it stands.
inline Finding findingOf(const FindingKind& kind, std::string message) {
  Finding f;
  f.severity = kind.severity;
  // The finding owns its code as a string, so the view is copied. Taking code and severity
  // together from the kind keeps the two from disagreeing.
  f.code = std::string(kind.code);
  // The message is taken by value and moved in, so a temporary passed by the caller is not copied.
  // The kind's summaries are not used here, as they have no parameters and cannot name the cell or
  // text at fault.
  f.message = std::move(message);
  return f;
}

}  // namespace langexport
