#pragma once
// The message of each kind of finding, in English or Chinese. Each says what is wrong and
// what to do about it in Excel. Texts taken from files are escaped (text/escape.h, ReportLine):
// a message is always one line without control characters. Locations passed in are the
// texts formatLocation gives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "workbook/cell_look.h"
#include "workbook/file_format.h"
#include "check/near_match.h"
#include "platform/windows_names.h"
#include "platform/language.h"

namespace langexport {

enum class HeaderRole { Key, Value };

// A header cell whose text is the wanted one but for differences Excel does not show.
struct HeaderHint {
  std::string cell;  // its address, e.g. "B2"
  std::string text;  // its text
  NearMatch difference;
};

std::string duplicateKeyMessage(MessageLanguage language, std::string_view key, std::string_view table,
                                std::string_view firstLocation);
// `headerRow`: the Excel row read as the header row.
std::string headerNotFoundMessage(MessageLanguage language, HeaderRole role, std::string_view wanted,
                                  std::string_view mappingRowLocation, std::int64_t headerRow,
                                  const std::optional<HeaderHint>& hint);
std::string headerRowShiftedMessage(MessageLanguage language, std::int64_t headerRow);
// The mappings' headers stand in Excel row `foundRow`, not in `headerRow` where the export
// reads them; `headers` lists them, quoted.
// A mapping row that says what the one at Excel row `earlierRow` says.
std::string mappingRowRepeatedMessage(MessageLanguage language, std::int64_t earlierRow, std::string_view table);
std::string headerRowMovedMessage(MessageLanguage language, std::string_view headers, std::int64_t foundRow,
                                  std::int64_t headerRow);
// Excel rows skippedFirst..skippedLast (inclusive) hold data that is not exported.
std::string dataRowShiftedMessage(MessageLanguage language, std::int64_t firstDataRow, std::int64_t skippedFirst,
                                  std::int64_t skippedLast);
std::string emptyKeyMessage(MessageLanguage language, std::string_view value);
std::string keyCommaMessage(MessageLanguage language, std::string_view key);
std::string keyWhiteSpaceMessage(MessageLanguage language, std::string_view key);
std::string keyLineBreakMessage(MessageLanguage language, std::string_view key);
// `value` is the first of `count` values of its column that hold a comma.
std::string valueCommaMessage(MessageLanguage language, std::string_view value, std::int64_t count);
// `usedCell` is the header cell that is used, `otherCell` the one after it with the same text.
std::string duplicateHeaderMessage(MessageLanguage language, std::string_view header, std::string_view usedCell,
                                   std::string_view otherCell);
std::string tableNameOutsideMessage(MessageLanguage language, std::string_view table);
std::string tableNameUnusableMessage(MessageLanguage language, std::string_view table, const WindowsNameFault& fault);
// `folder`: the table's folder as a path of the project, "/" at its end.
std::string tableFolderMissingMessage(MessageLanguage language, std::string_view table, std::string_view folder);
// The table folder itself is not there: no table of the project can be written.
std::string tablesFolderMissingMessage(MessageLanguage language);
std::string shortMappingRowMessage(MessageLanguage language, std::int64_t cellCount, bool firstCellBlank);
// A worksheet name that is the wanted one but for differences Excel does not show.
struct SheetHint {
  std::string name;
  NearMatch difference;
};

// `hint`: a worksheet of a workbook read whose name is nearly the one the mapping row names.
std::string mappingSheetMissingMessage(MessageLanguage language, std::string_view sheet,
                                       const std::optional<SheetHint>& hint);
// The same, where the table `table` the mapping writes is there (at `tableFile`): its text is frozen.
std::string mappingSheetGoneMessage(MessageLanguage language, std::string_view sheet, std::string_view table,
                                    std::string_view tableFile, const std::optional<SheetHint>& hint);
// A list line's worksheet `sheet`, which no mapping row names, is nearly the mapped `hint`.
std::string listSheetUnmappedMessage(MessageLanguage language, std::string_view sheet, const SheetHint& hint);
std::string tableNameClashMessage(MessageLanguage language, std::string_view table, std::string_view otherTable,
                                  std::string_view otherLocation);
std::string mappingOnOtherSheetMessage(MessageLanguage language, std::string_view firstSheet,
                                       std::string_view otherSheet);
std::string staleTableMessage(MessageLanguage language);
std::string workbookUnreadableMessage(MessageLanguage language, std::string_view reason);
std::string listLineMalformedMessage(MessageLanguage language, std::string_view lineText);
// A line that would fit but for a full-width colon "：" where the colon belongs.
std::string listLineFullWidthColonMessage(MessageLanguage language, std::string_view lineText);
// `hint`: a worksheet of the workbook whose name is nearly the one the line names.
std::string listSheetMissingMessage(MessageLanguage language, std::string_view workbookFile, std::string_view sheet,
                                    const std::optional<SheetHint>& hint);
// `reason` in English, as the decoder gives it; `xmlLine`: the line of the file where decoding
// stopped; 0 when there is none (the file holds no element), and then no "here" is named.
std::string decodeFailedMessage(MessageLanguage language, std::string_view reason, std::int64_t xmlLine);
// The same finding where the file ends before its XML does (perhaps still being saved).
std::string decodeCutShortMessage(MessageLanguage language, std::int64_t xmlLine);
// A workbook file that holds nothing (but white space): perhaps still being saved.
std::string emptyWorkbookMessage(MessageLanguage language);
// The same finding where decoding stopped at the cell `cell` (e.g. "B5"), which holds the
// character `codePoint` that XML does not allow (a control character, U+FFFE, U+FFFF, half a pair).
std::string forbiddenCharacterMessage(MessageLanguage language, std::uint32_t codePoint, std::string_view cell);
// `format` is what fileFormat said (not LooksLikeXml).
std::string notSpreadsheetMessage(MessageLanguage language, const FileFormat& format);
// A zipped workbook that failed in one of its parts or in the archive: `where` is the part, its
// line and the reason, as decodeFailureText gives them; `atAPlace` when that names a line or a
// cell (else there is no "here").
std::string xlsxDecodeFailedMessage(MessageLanguage language, std::string_view where, bool atAPlace);
// `reason` already in the message's language (reasonText, decodeFailureText).
std::string mappingWorkbookFailedMessage(MessageLanguage language, std::string_view reason);
std::string listUnreadableMessage(MessageLanguage language, std::string_view reason);

// Which of a workbook and its twin was saved last; Alike when their times are that close.
enum class TwinAge { Alike, ReadNewer, TwinNewer };
// `readFile` is the one read (exported, or the mapping workbook when `mappingWorkbook`),
// `twinFile` beside it is not; the times are as localMinuteText writes them.
std::string workbookTwinMessage(MessageLanguage language, std::string_view readFile, std::string_view twinFile,
                                bool mappingWorkbook, TwinAge age, std::string_view readTime,
                                std::string_view twinTime);

// Cells the game gets otherwise than Excel shows them.
// `errorText`: the error value the cell holds (#REF!, #N/A, ...).
std::string cellErrorMessage(MessageLanguage language, std::string_view errorText);
// A formula cell whose file stores no result (a script wrote the formula alone).
std::string formulaWithoutResultMessage(MessageLanguage language);
// `count` cells of a column hold numbers Excel shows as `kind`; the first of them shows
// `shown` (empty when not worked out) and gives the table `tableText`.
std::string numberShownOtherwiseMessage(MessageLanguage language, NumberLook kind, std::string_view shown,
                                        std::string_view tableText, std::int64_t count);
// `count` cells of a column hold numbers too long for Excel; the first gives the table `tableText`.
std::string numberDigitsLostMessage(MessageLanguage language, std::string_view tableText, std::int64_t count);
// `count` cells of a column hold numbers that Excel shows otherwise; the first shows `shown`
// and gives the table `tableText`.
std::string numberNotAsShownMessage(MessageLanguage language, std::string_view shown, std::string_view tableText,
                                    std::int64_t count);
// `count` cells of a column hold booleans; the first shows `shown` (TRUE, FALSE) and gives `tableText`.
std::string booleanAsNumberMessage(MessageLanguage language, std::string_view shown, std::string_view tableText,
                                   std::int64_t count);
// `count` values of a column glue words at a line break; the first is `value`, which the table gets as `tableText`.
std::string lineBreakGluesWordsMessage(MessageLanguage language, std::string_view value, std::string_view tableText,
                                       std::int64_t count);
// `count` hidden rows, Excel rows firstRow..lastRow, write lines.
std::string hiddenRowsMessage(MessageLanguage language, std::int64_t firstRow, std::int64_t lastRow,
                              std::int64_t count);
// The same, for rows a filter (AutoFilter) hides.
std::string filteredRowsMessage(MessageLanguage language, std::int64_t firstRow, std::int64_t lastRow,
                                std::int64_t count);
std::string hiddenColumnMessage(MessageLanguage language, HeaderRole role, std::string_view header);
// The key cell lies under the merged cell `mergedCell`; `value` is the row's value.
std::string keyMergedMessage(MessageLanguage language, std::string_view mergedCell, std::string_view value);

}  // namespace langexport
