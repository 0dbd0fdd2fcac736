/*
 * Builds messages for the finding kinds in English and Chinese, many from hostile arguments, and
 * checks that each comes out as one line of valid text. everyMessage supplies the samples,
 * isOneCleanLine and hasHan judge them, and the codes met on the way are compared with
 * kAllFindingKinds, so the samples and the list have to grow together. Further tests hold the list
 * itself to unique codes and to matching rows in the designer guide, which is read from the source
 * tree at run time, and pin the wording of chosen messages.
 */
#include "check/messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "check/finding_kinds.h"
#include "check/translation_messages.h"
#include "support/project_dir.h"
#include "text/utf8_step.h"

namespace langexport {
namespace {

using Message = std::function<std::string(MessageLanguage)>;

// Each function takes only the language, so a test can build the same message twice from equal
// arguments and compare the two texts.
struct KindMessages {
  FindingKind kind;
  std::vector<Message> variants;  // one per way the message can be built
};

// Texts from files may hold anything: line breaks, tabs, control characters, invalid bytes.
const std::string kNasty = "a\nb\tc\r\x01\x7f\xFF";

// A kind added to kAllFindingKinds needs an entry here, or the comparison of codes in the first
// test fails. The lambdas run after this function has returned, so those that use loc, hint or
// difference capture copies with [=]; captured references would dangle. kNasty has static storage
// and needs no capture.
std::vector<KindMessages> everyMessage() {
  const std::string loc = "策划脚本/道具表.xml:道具!A9";
  // Two differences are set at once, so a hint has to join them into one phrase.
  NearMatch difference;
  difference.letterCase = true;
  difference.whiteSpace = true;
  // The header text ends in a raw line break; a hint that passed it on unescaped would split the
  // message and fail isOneCleanLine.
  const HeaderHint hint{"B2", "ID\n", difference};
  using L = MessageLanguage;
  return {
      {kDuplicateKey, {[=](L l) { return duplicateKeyMessage(l, "1001", "item_name", loc); },
                       [=](L l) { return duplicateKeyMessage(l, kNasty, kNasty, kNasty); }}},
      {kHeaderNotFound,
       {[=](L l) { return headerNotFoundMessage(l, HeaderRole::Key, "id", loc, 2, std::nullopt); },
        [=](L l) { return headerNotFoundMessage(l, HeaderRole::Value, kNasty, kNasty, 5, hint); }}},
      {kHeaderRowShifted, {[](L l) { return headerRowShiftedMessage(l, 3); }}},
      {kMappingRowRepeated, {[](L l) { return mappingRowRepeatedMessage(l, 4, "item_name"); }}},
      {kHeaderRowMoved, {[](L l) { return headerRowMovedMessage(l, "\"id\", \"名称\"", 3, 2); },
                         [](L l) { return headerRowMovedMessage(l, "\"id\"", 1, 2); }}},
      {kDataRowShifted, {[](L l) { return dataRowShiftedMessage(l, 6, 4, 5); },
                         [](L l) { return dataRowShiftedMessage(l, 5, 4, 4); },
                         [](L l) { return dataRowShiftedMessage(l, 0, 4, 4); }}},
      {kEmptyKey, {[](L l) { return emptyKeyMessage(l, kNasty); }}},
      {kKeyComma, {[](L l) { return keyCommaMessage(l, "a,b" + kNasty); }}},
      {kKeyWhiteSpace, {[](L l) { return keyWhiteSpaceMessage(l, " 1001\t"); }}},
      {kKeyLineBreak, {[](L l) { return keyLineBreakMessage(l, "10\n01"); }}},
      {kValueComma, {[](L l) { return valueCommaMessage(l, "a,b\n", 1); },
                     [](L l) { return valueCommaMessage(l, "a,b\n", 12); }}},
      {kDuplicateHeader, {[](L l) { return duplicateHeaderMessage(l, kNasty, "B2", "E2"); }}},
      {kTableNameOutside, {[](L l) { return tableNameOutsideMessage(l, "../x\n"); }}},
      {kTableNameUnusable, {[](L l) { return tableNameUnusableMessage(l, "a\x01", {WindowsNameFault::Character, "\x01"}); },
                            [](L l) { return tableNameUnusableMessage(l, "con.x", {WindowsNameFault::DeviceName, "con.x"}); },
                            [](L l) { return tableNameUnusableMessage(l, "a./b", {WindowsNameFault::TrailingDotOrSpace, "a."}); }}},
      {kTableFolderMissing, {[](L l) { return tableFolderMissingMessage(l, kNasty, kNasty); },
                             [](L l) { return tablesFolderMissingMessage(l); }}},
      {kShortMappingRow, {[](L l) { return shortMappingRowMessage(l, 4, false); },
                          [](L l) { return shortMappingRowMessage(l, 4, true); }}},
      {kMappingSheetMissing, {[](L l) { return mappingSheetMissingMessage(l, kNasty, std::nullopt); },
                              [=](L l) { return mappingSheetMissingMessage(l, kNasty, SheetHint{kNasty, difference}); }}},
      {kTableNameClash, {[=](L l) { return tableNameClashMessage(l, "Item", "./item\r", loc); }}},
      {kMappingOnOtherSheet, {[](L l) { return mappingOnOtherSheetMessage(l, "Sheet1", kNasty); }}},
      {kStaleTable, {[](L l) { return staleTableMessage(l); }}},
      {kWorkbookUnreadable, {[](L l) { return workbookUnreadableMessage(l, kNasty); }}},
      {kListLineMalformed, {[](L l) { return listLineMalformedMessage(l, kNasty); },
                            [](L l) { return listLineFullWidthColonMessage(l, kNasty); }}},
      {kListSheetMissing, {[](L l) { return listSheetMissingMessage(l, kNasty, kNasty, std::nullopt); },
                           [=](L l) { return listSheetMissingMessage(l, kNasty, kNasty, SheetHint{"道具 ", difference}); }}},
      {kDecodeFailed, {[](L l) { return decodeFailedMessage(l, kNasty, 3375); },
                       [](L l) { return decodeFailedMessage(l, "unexpected end", 0); },
                       [](L l) { return decodeCutShortMessage(l, 12); },
                       [](L l) { return decodeCutShortMessage(l, 0); },
                       [](L l) { return emptyWorkbookMessage(l); },
                       [](L l) { return xlsxDecodeFailedMessage(l, kNasty, true); },
                       [](L l) { return xlsxDecodeFailedMessage(l, kNasty, false); }}},
      {kNotSpreadsheet, {[](L l) { return notSpreadsheetMessage(l, {FileKind::ZipArchive, ""}); },
                         [](L l) { return notSpreadsheetMessage(l, {FileKind::OleCompoundFile, ""}); },
                         [](L l) { return notSpreadsheetMessage(l, {FileKind::Utf16Text, ""}); },
                         [](L l) { return notSpreadsheetMessage(l, {FileKind::OtherEncoding, kNasty}); },
                         [](L l) { return notSpreadsheetMessage(l, {FileKind::PlainText, ""}); },
                         [](L l) { return notSpreadsheetMessage(l, {FileKind::LooksLikeXml, ""}); }}},
      {kMappingWorkbookFailed, {[](L l) { return mappingWorkbookFailedMessage(l, kNasty); }}},
      {kListUnreadable, {[](L l) { return listUnreadableMessage(l, kNasty); }}},
      {kCellError, {[](L l) { return cellErrorMessage(l, "#REF!"); }, [](L l) { return cellErrorMessage(l, kNasty); }}},
      {kNumberShownOtherwise,
       {[](L l) { return numberShownOtherwiseMessage(l, NumberLook::Percent, "50%", "0.5", 1); },
        [](L l) { return numberShownOtherwiseMessage(l, NumberLook::Date, "", kNasty, 3); },
        [](L l) { return numberShownOtherwiseMessage(l, NumberLook::Thousands, kNasty, "1234", 2); }}},
      {kHiddenRow, {[](L l) { return hiddenRowsMessage(l, 9, 9, 1); }, [](L l) { return hiddenRowsMessage(l, 9, 14, 6); },
                    [](L l) { return filteredRowsMessage(l, 9, 9, 1); },
                    [](L l) { return filteredRowsMessage(l, 9, 14, 6); }}},
      {kHiddenColumn, {[](L l) { return hiddenColumnMessage(l, HeaderRole::Key, kNasty); },
                       [](L l) { return hiddenColumnMessage(l, HeaderRole::Value, "名称"); }}},
      {kKeyMerged, {[](L l) { return keyMergedMessage(l, "A4", kNasty); }}},
      {kWorkbookTwin, {[](L l) { return workbookTwinMessage(l, kNasty, kNasty, false, TwinAge::TwinNewer, "a", "b"); },
                       [](L l) { return workbookTwinMessage(l, kNasty, kNasty, true, TwinAge::ReadNewer, "a", "b"); },
                       [](L l) { return workbookTwinMessage(l, kNasty, kNasty, false, TwinAge::Alike, "a", "a"); }}},
      {kMappingSheetGone, {[](L l) { return mappingSheetGoneMessage(l, kNasty, kNasty, kNasty, std::nullopt); },
                           [=](L l) { return mappingSheetGoneMessage(l, kNasty, "item", "t", SheetHint{kNasty, difference}); }}},
      {kNumberDigitsLost, {[](L l) { return numberDigitsLostMessage(l, kNasty, 1); },
                           [](L l) { return numberDigitsLostMessage(l, "1E+20", 3); }}},
      {kNumberNotAsShown, {[](L l) { return numberNotAsShownMessage(l, "0.3", kNasty, 1); },
                           [](L l) { return numberNotAsShownMessage(l, kNasty, "1.0", 2); }}},
      {kBooleanAsNumber, {[](L l) { return booleanAsNumberMessage(l, "TRUE", "1", 1); },
                          [](L l) { return booleanAsNumberMessage(l, kNasty, kNasty, 4); }}},
      {kLineBreakGluesWords, {[](L l) { return lineBreakGluesWordsMessage(l, kNasty, kNasty, 1); },
                              [](L l) { return lineBreakGluesWordsMessage(l, "a\nb", "ab", 2); }}},
      {kFormulaWithoutResult, {[](L l) { return formulaWithoutResultMessage(l); }}},
      {kListSheetUnmapped, {[=](L l) { return listSheetUnmappedMessage(l, kNasty, SheetHint{kNasty, difference}); }}},
      {kDeclarationUnknown, {[](L l) { return declarationUnknownMessage(l, {kNasty}); },
                             [](L l) { return declarationUnknownMessage(l, {"max=x", "souce"}); }}},
      {kPlaceholderMismatch,
       {[](L l) {
          // Three languages with three faults go into one message, so the joined list is checked
          // as well as its parts. Only the Order entry fills the last string, because it sets two
          // sequences, "%d %s" and "%s %d", against each other.
          return placeholderMismatchMessage(l, {"中文", "B12"},
                                            {{"English", "", TokenFault::Lacks, "{0}", ""},
                                             {kNasty, "D12", TokenFault::Extra, kNasty, ""},
                                             {"日本語", "E12", TokenFault::Order, "%d %s", "%s %d"}});
        }}},
      {kMarkupMismatch,
       {[](L l) {
          // Uses NotClosed and ClosesOpen, which the placeholder sample above leaves out. The
          // first entry has an empty string where the others have a cell such as D12, so the list
          // is built with and without one.
          return markupMismatchMessage(l, {"中文", "B12"},
                                       {{"English", "", TokenFault::NotClosed, "<color>", ""},
                                        {"日本語", "D12", TokenFault::ClosesOpen, "[b]", ""},
                                        {"한국어", "E12", TokenFault::Lacks, "<br>", ""}});
        }}},
      {kEscapeMismatch, {[](L l) { return escapeMismatchMessage(l, {"中文", "B12"}, {{"English", "", "\\n", 1, 2}}); }}},
      {kEdgeSpaceMismatch,
       {[](L l) {
          // The two flags are set in turn, so each is seen alone within the same message.
          return edgeSpaceMismatchMessage(l, {"中文", "B12"}, {{"English", "", false, true}, {"日本語", "D12", true, false}});
        }}},
      {kTranslationMissing,
       {[](L l) { return translationMissingMessage(l, {"中文", "B12"}, {{"English", ""}, {"日本語", "D12"}}); },
        [](L l) { return translationNotBegunMessage(l, "日本語", "中文", 300, 412); },
        [](L l) { return translationsMissingUnlistedMessage(l, {{"English", 30}, {kNasty, 5}}); }}},
      {kSameAsSource, {[](L l) { return sameAsSourceMessage(l, {"中文", "B12"}, {{"English", ""}}); }}},
      {kTextTooLong, {[](L l) { return textTooLongMessage(l, {{"English", "", 45, 40}, {"日本語", "D12", 50, 30}}); }}},
  };
}

// Stops at the first step that is invalid, a control character or a line separator. Unescaped
// kNasty would fail at its second byte, the line break, and its last byte, 0xFF, would fail by
// itself as invalid UTF-8. An empty text passes, so the tests check for emptiness separately.
bool isOneCleanLine(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8StepAt(text, i);
    // The code point counts only once the step is known to be valid. U+0085, U+2028 and U+2029 lie
    // outside the ASCII controls but are line breaks in Unicode, so a search for "\n" alone would
    // miss them.
    if (!step.valid || step.codePoint < 0x20 || step.codePoint == 0x7F || step.codePoint == 0x85 ||
        step.codePoint == 0x2028 || step.codePoint == 0x2029)
      return false;
    // Moves past the whole character, since the later bytes of a multi-byte one are not valid
    // starts: 中 takes three bytes and is judged once.
    i += step.length;
  }
  return true;
}

// Looks for one character from U+4E00 to U+9FFF. Full-width punctuation such as U+FF0C lies
// outside that range, so Latin text with Chinese punctuation does not count. An empty text gives
// false, which is how an empty Chinese message is caught.
bool hasHan(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8StepAt(text, i);
    if (step.codePoint >= 0x4E00 && step.codePoint <= 0x9FFF) return true;
    // Validity is not tested here, and a text that failed isOneCleanLine can still arrive, so the
    // walk relies on a step length above zero for invalid bytes too; zero would keep the loop in
    // place.
    i += step.length;
  }
  return false;
}

// The checks are EXPECT rather than ASSERT, so one bad message does not hide the others, and each
// failure prints the code of its kind.
TEST(Messages, EveryKindHasBothLanguagesOnOneCleanLine) {
  const std::vector<KindMessages> all = everyMessage();
  // Holds views rather than copies, so the codes they point at have to stay in place until the
  // final comparison.
  std::set<std::string_view> covered;
  for (const KindMessages& k : all) {
    covered.insert(k.kind.code);
    for (const Message& message : k.variants) {
      const std::string english = message(MessageLanguage::English);
      const std::string chinese = message(MessageLanguage::Chinese);
      EXPECT_FALSE(english.empty()) << k.kind.code;
      EXPECT_TRUE(isOneCleanLine(english)) << k.kind.code << ": " << english;
      EXPECT_TRUE(isOneCleanLine(chinese)) << k.kind.code << ": " << chinese;
      EXPECT_TRUE(hasHan(chinese)) << k.kind.code << ": " << chinese;
      // Catches a message function that ignores the language. hasHan alone could miss that when an
      // argument such as 名称 brings Han characters into the English text.
      EXPECT_NE(english, chinese) << k.kind.code;
    }
  }
  std::set<std::string_view> codes;
  // insert returns false in second when the code is already present, so two kinds that share a
  // code fail here instead of merging in the set.
  for (const FindingKind& kind : kAllFindingKinds) EXPECT_TRUE(codes.insert(kind.code).second) << kind.code;
  // Equality works in both directions: a listed kind without samples fails, and so does a sample
  // whose code is not in the list.
  EXPECT_EQ(covered, codes);
}

// Summaries keep the same one-line rule as messages. The Chinese one needs no separate check for
// emptiness, since hasHan is false for an empty text.
TEST(FindingKinds, EachHasOneCodeAndAOneLineSummaryInBothLanguages) {
  std::set<std::string_view> codes;
  for (const FindingKind& kind : kAllFindingKinds) {
    EXPECT_TRUE(codes.insert(kind.code).second) << kind.code;
    EXPECT_FALSE(kind.summaryEnglish.empty()) << kind.code;
    EXPECT_TRUE(isOneCleanLine(kind.summaryEnglish)) << kind.code;
    EXPECT_TRUE(isOneCleanLine(kind.summaryChinese)) << kind.code;
    EXPECT_TRUE(hasHan(kind.summaryChinese)) << kind.code;
    // Compares addresses, so the lookup has to return the list's own entry and not an equal copy.
    // This works only while the loop variable is a reference.
    EXPECT_EQ(findingKindNamed(kind.code), &kind) << kind.code;
  }
  // An unknown code gives a null pointer, so callers have to test the result before they use it.
  EXPECT_EQ(findingKindNamed("no-such-kind"), nullptr);
  // The named kinds are the list's own entries, not copies beside it.
  EXPECT_EQ(&kDuplicateKey, &kAllFindingKinds[0]);
}

// The designer guide's table of kinds (its check section) has a row for every kind, and
// names no kind the list lacks.
TEST(FindingKinds, EachHasItsRowInTheDesignerGuide) {
  // Binary mode leaves the line ends as they are in the file, so the searches below work on its
  // raw bytes.
  std::ifstream in(testing::utf8Path(LANGEXPORT_SOURCE_DIR) / "docs" / "designer-guide.zh.md", std::ios::binary);
  // ASSERT ends the test with the path in the message, instead of letting the search for the table
  // fail on an empty text.
  ASSERT_TRUE(in) << "docs/designer-guide.zh.md";
  const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The table is found by its exact header row, spaces included, so renaming a column in the guide
  // needs the same change here.
  const std::size_t table = guide.find("| 代码 | 意思 | 怎么改 |");
  ASSERT_NE(table, std::string::npos);
  // The first empty line ends the table. Without one, find gives npos and the loop below runs to
  // the end of the guide.
  const std::size_t tableEnd = guide.find("\n\n", table);
  std::set<std::string> rows;
  // The line break ties the match to the start of a line, and the backtick passes over rows whose
  // first cell does not open with a code.
  const std::string rowStart = "\n| `";
  // When no row is left, at becomes npos, which is never below tableEnd, so one condition ends the
  // loop there and also at rows of a later table.
  for (std::size_t at = guide.find(rowStart, table); at < tableEnd; at = guide.find(rowStart, at + 1)) {
    const std::size_t code = at + rowStart.size();
    // rowStart is four bytes long. For a row whose first cell holds abc in backticks, the code
    // starts at + 4, the closing backtick lies three bytes further, and substr takes abc.
    rows.insert(guide.substr(code, guide.find('`', code) - code));
  }
  std::set<std::string> codes;
  for (const FindingKind& kind : kAllFindingKinds) {
    codes.insert(std::string(kind.code));
    EXPECT_TRUE(rows.count(std::string(kind.code))) << "no row for " << kind.code << " in docs/designer-guide.zh.md";
  }
  // The reverse direction finds a row left behind after its kind was removed or renamed.
  for (const std::string& row : rows) EXPECT_TRUE(codes.count(row)) << "a row for no kind: " << row;
}

// EXPECT_EQ fixes a whole text, while the searches fix only a part of one and leave the rest of
// the sentence free to change. A deliberate rewording of a pinned part has to be repeated here.
TEST(Messages, SayWhatIsWrongAndWhatToDo) {
  using L = MessageLanguage;
  EXPECT_EQ(duplicateKeyMessage(L::English, "1001", "item_name", "策划脚本/道具表.xml:道具!A9"),
            "duplicate key \"1001\" in table item_name (first at 策划脚本/道具表.xml:道具!A9); give each row its own "
            "key, or delete the extra row");
  EXPECT_EQ(duplicateKeyMessage(L::Chinese, "1001", "item_name", "策划脚本/道具表.xml:道具!A9"),
            "表 item_name 中的键 \"1001\" 重复（第一次出现在 策划脚本/道具表.xml:道具!A9）；请给每一行填写不同的键，或删除多余的行");
  NearMatch difference;
  difference.whiteSpace = true;
  difference.fullWidth = true;
  // Only white space and full width are set, so the hint has to name those two and leave letter
  // case out. The cell text keeps its full-width letters and trailing blank inside the quotes.
  const std::string withHint = headerNotFoundMessage(L::English, HeaderRole::Value, "name", "m.xml:S!A4", 2,
                                                     HeaderHint{"C2", "ｎａｍｅ ", difference});
  EXPECT_NE(withHint.find("value header \"name\""), std::string::npos) << withHint;
  EXPECT_NE(withHint.find("did you mean cell C2 \"ｎａｍｅ \"? It differs only in white space and full-width characters"),
            std::string::npos)
      << withHint;
  // Adds a third difference to the same object, so the list now needs a separator between the
  // first two items as well as the final conjunction.
  difference.letterCase = true;
  EXPECT_NE(headerNotFoundMessage(L::Chinese, HeaderRole::Key, "id", "m", 2, HeaderHint{"A2", "ID", difference})
                .find("它只在大小写、空格和全角字符上不同"),
            std::string::npos);
  // The last two arguments are the rows left out: 4 and 6 read as a range, while 4 and 4 in the
  // next check read as a single row.
  EXPECT_NE(dataRowShiftedMessage(L::English, 7, 4, 6).find("rows 4 to 6 are not exported"), std::string::npos);
  EXPECT_NE(dataRowShiftedMessage(L::English, 5, 4, 4).find("row 4 is not exported"), std::string::npos);
  EXPECT_NE(notSpreadsheetMessage(L::Chinese, {FileKind::ZipArchive, ""}).find("或\"XML 电子表格 2003\""),
            std::string::npos);
  EXPECT_NE(notSpreadsheetMessage(L::English, {FileKind::OleCompoundFile, ""})
                .find("as \"Excel Workbook (.xlsx)\" or \"XML Spreadsheet 2003\""),
            std::string::npos);
  // The decoder's reason goes into the sentence as it stands, with its part name and line number,
  // and is followed by what it means for the export.
  EXPECT_NE(xlsxDecodeFailedMessage(L::English, "xl/worksheets/sheet2.xml line 12: expected </v>", true)
                .find("cannot be decoded here: xl/worksheets/sheet2.xml line 12: expected </v>; nothing from here on"),
            std::string::npos);
  // The raw line break in the encoding name comes out as a backslash and an n inside quotes, which
  // keeps the message on one line.
  EXPECT_NE(notSpreadsheetMessage(L::English, {FileKind::OtherEncoding, "GBK\n"}).find("\"GBK\\n\""),
            std::string::npos);
  // A file cut short is not a wrong cell: the message says to save again, not to correct a cell.
  EXPECT_EQ(decodeCutShortMessage(L::English, 12),
            "the file ends here in the middle of the XML (line 12 of the file), perhaps because it is still being "
            "saved; nothing from here on is exported; save the workbook again and run again");
  EXPECT_EQ(decodeCutShortMessage(L::Chinese, 12),
            "文件在此处（文件第 12 行）XML 尚未结束就已到末尾，可能是还在保存中；从这里开始的内容都不会被导出；"
            "请重新保存该工作簿，然后再运行一次");
  EXPECT_EQ(decodeCutShortMessage(L::English, 0).find("line"), std::string::npos);
}

}  // namespace
}  // namespace langexport
