/*
 * Turns the facts of a finding into the sentence a person reads, in English or Chinese: as a rule
 * what is wrong, what comes of it and how to mend it. A function needs nothing but its arguments
 * and the constants, so calls may come in any order. Small helpers quote, escape and number the
 * parts, and others add pieces that several messages share, such as the worksheet hint, the
 * differences of a near name or the count before a column's first case. A wording changed in one
 * language has to be changed in the other.
 */
#include "check/messages.h"

#include <cstdio>
#include <vector>

#include "check/reason_text.h"
#include "config/paths.h"
#include "text/escape.h"

namespace langexport {

namespace {

// Each message is written as `language == MessageLanguage::English ? english : chinese`,
// so that only the text shown is built: some run once per data row.
std::string q(std::string_view text) { return quoted(text, EscapeMode::ReportLine, kQuotedTextMaxChars); }
// Escapes without quotation marks, for text the sentence carries as it is: cell places, file
// names, reasons. No length limit is passed, unlike in q, so a long reason is not cut.
std::string e(std::string_view text) { return escaped(text, EscapeMode::ReportLine); }
// A name (table, worksheet, list line) is quoted whole: cut, it would name something else.
std::string qn(std::string_view name) { return quoted(name, EscapeMode::ReportLine); }
std::string n(std::int64_t number) { return std::to_string(number); }

constexpr const char* kSaveAgainEnglish = "open it in Excel and save it again (Save As) as \"XML Spreadsheet 2003\"";
constexpr const char* kSaveAgainChinese = "请在 Excel 中打开它，另存为\"XML 电子表格 2003\"";
// For files that a save as .xlsx mends as well (an .xls, a zip of another document).
constexpr const char* kSaveAsXlsxEnglish =
    "open it in Excel and save it again (Save As) as \"Excel Workbook (.xlsx)\" or \"XML Spreadsheet 2003\"";
constexpr const char* kSaveAsXlsxChinese = "请在 Excel 中打开它，另存为\"Excel 工作簿 (.xlsx)\"或\"XML 电子表格 2003\"";

// "letter case, white space and line breaks" / "大小写、空格和换行".
std::string differenceList(MessageLanguage language, const NearMatch& d) {
  const bool english = language == MessageLanguage::English;
  std::vector<const char*> names;
  if (d.letterCase) names.push_back(english ? "letter case" : "大小写");
  if (d.whiteSpace) names.push_back(english ? "white space" : "空格");
  if (d.lineBreak) names.push_back(english ? "line breaks" : "换行");
  if (d.fullWidth) names.push_back(english ? "full-width characters" : "全角字符");
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The separator is written before each name but the first. With three names, i = 1 gives a
    // comma and i = 2, the last, gives "and"; with two names there is only the "and".
    if (i > 0) out += i + 1 == names.size() ? (english ? " and " : "和") : (english ? ", " : "、");
    out += names[i];
  }
  // Empty when no difference is marked, which would leave "It differs only in" without an end: a
  // hint needs at least one mark set.
  return out;
}

// "; did you mean worksheet "X"? ..." after a worksheet that is not found; nothing without a hint.
std::string sheetHintText(MessageLanguage language, const std::optional<SheetHint>& hint) {
  // The text returned opens with its own semicolon, so a caller can put it last in a sentence
  // without asking whether there is a hint.
  if (!hint) return {};
  return (language == MessageLanguage::English ?
              "; did you mean worksheet " + qn(hint->name) + "? It differs only in " +
                  differenceList(language, hint->difference) + ": write both names exactly alike" :
              "；是否是指工作表 " + qn(hint->name) + "？它只在" + differenceList(language, hint->difference) +
                  "上不同：请把两处名称写得完全相同");
}

}  // namespace

std::string duplicateKeyMessage(MessageLanguage language, std::string_view key, std::string_view table,
                                std::string_view firstLocation) {
  return (language == MessageLanguage::English ?
              "duplicate key " + q(key) + " in table " + e(table) + " (first at " + e(firstLocation) +
                  "); give each row its own key, or delete the extra row" :
              "表 " + e(table) + " 中的键 " + q(key) + " 重复（第一次出现在 " + e(firstLocation) +
                  "）；请给每一行填写不同的键，或删除多余的行");
}

std::string headerNotFoundMessage(MessageLanguage language, HeaderRole role, std::string_view wanted,
                                  std::string_view mappingRowLocation, std::int64_t headerRow,
                                  const std::optional<HeaderHint>& hint) {
  // Both languages are built in full here, since the hint is added to either in a second step; one
  // of the two is then dropped.
  const bool key = role == HeaderRole::Key;
  std::string english = std::string(key ? "key" : "value") + " header " + q(wanted) + " (named by the mapping row at " +
                        e(mappingRowLocation) + ") is not in the header row, Excel row " + n(headerRow) +
                        "; type it exactly into a cell of that row, or correct the mapping row";
  std::string chinese = "在表头行（Excel 第 " + n(headerRow) + " 行）中找不到" + (key ? "键" : "值") + "表头 " +
                        q(wanted) + "（由映射表 " + e(mappingRowLocation) +
                        " 这一行指定）；请在表头行的单元格中输入完全相同的文字，或改正映射表中的这一行";
  if (hint) {
    english += "; did you mean cell " + e(hint->cell) + " " + q(hint->text) + "? It differs only in " +
               differenceList(language, hint->difference) + ": retype that cell exactly";
    chinese += "；是否是指单元格 " + e(hint->cell) + " " + q(hint->text) + "？它只在" +
               differenceList(language, hint->difference) + "上不同：请把该单元格重新输入为完全相同的文字";
  }
  // Without the moves the conditional would yield an lvalue, and the chosen string would be copied
  // into the result.
  return (language == MessageLanguage::English ? std::move(english) : std::move(chinese));
}

// `headerRow` is where the header was found, the 2 where it is expected. The 2 is typed into both
// texts, so it has to follow any change of the row that counts as the header. Example: with a
// title in row 1 and row 2 blank and left out, the second stored row, read as the header, is Excel
// row 3.
std::string headerRowShiftedMessage(MessageLanguage language, std::int64_t headerRow) {
  return (language == MessageLanguage::English ?
              "the header row was read from Excel row " + n(headerRow) +
                  " instead of row 2, because Excel leaves blank rows out when it saves; type something (e.g. a "
                  "title) into the blank rows above it, or delete them" :
              "表头行是从 Excel 第 " + n(headerRow) +
                  " 行读取的，而不是第 2 行，因为 Excel 保存时会略去空行；请在它上方的空行中填写内容（例如标题），"
                  "或删除这些空行");
}

std::string mappingRowRepeatedMessage(MessageLanguage language, std::int64_t earlierRow, std::string_view table) {
  return (language == MessageLanguage::English ?
              "this mapping row repeats row " + n(earlierRow) + " (the same worksheet, headers and table), so the "
                  "worksheet's rows go into table " + std::string(table) + " twice and every key there is doubled; "
                  "delete this row" :
              "这一映射行与第 " + n(earlierRow) + " 行完全相同（工作表、表头、表名都一样），所以该工作表的每一行会写进表 " +
                  std::string(table) + " 两次，表中每个键都会重复；请删除这一行");
}

std::string headerRowMovedMessage(MessageLanguage language, std::string_view headers, std::int64_t foundRow,
                                  std::int64_t headerRow) {
  // The side on which the headers stand decides the cause. Found in row 3 with 2 read, a row was
  // inserted above them. Found in row 2 with 3 read, row 1 is blank and left out, so the second
  // stored row is row 3; a title in row 1 makes row 2 the second again.
  const bool below = foundRow > headerRow;
  if (language == MessageLanguage::English) {
    return "the headers " + std::string(headers) + " stand in Excel row " + n(foundRow) + ", not in row " +
           n(headerRow) + " where the export reads the header row" +
           (below ? "; delete the row inserted above them" :
                    "; the row above them is blank and Excel leaves it out when it saves: type a title into it");
  }
  return "表头 " + std::string(headers) + " 在 Excel 第 " + n(foundRow) + " 行，而导出读取的表头行是第 " + n(headerRow) +
         " 行" + (below ? "；请删除在它们上方插入的行" : "；它们上方的行是空行，Excel 保存时会略去：请在其中填写标题");
}

std::string dataRowShiftedMessage(MessageLanguage language, std::int64_t firstDataRow, std::int64_t skippedFirst,
                                  std::int64_t skippedLast) {
  const bool one = skippedFirst == skippedLast;
  const std::string first = n(skippedFirst);
  const std::string last = n(skippedLast);
  // The verb belongs to the fragment: "row 4 is" and "rows 4 to 6 are" both fit in front of "not
  // exported" and "read as one of those". Chinese needs no verb form, so its fragment ends at the
  // row.
  const std::string rowsEnglish = one ? "row " + first + " is" : "rows " + first + " to " + last + " are";
  const std::string rowsChinese = one ? "第 " + first + " 行" : "第 " + first + " 到 " + last + " 行";
  // No row is left to read as data: the rows meant as data are all taken for titles or headers.
  if (firstDataRow == 0) {
    return (language == MessageLanguage::English ?
                "no row is read as data: Excel leaves blank rows out when it saves, so the rows above took the "
                "places of the title, header and type rows, and " + rowsEnglish +
                    " read as one of those and not exported; type something into the blank rows above the data, "
                    "or delete them" :
                "没有任何一行被当作数据读取：Excel 保存时会略去空行，上面的行占了标题、表头和类型行的位置，" + rowsChinese +
                    "被当作其中之一读取，不会被导出；请在数据上方的空行中填写内容，或删除这些空行");
  }
  // Here too the expected row, 4, is typed into the texts. Example: with one blank row left out
  // above the data, the fourth stored row is Excel row 5, so `firstDataRow` is 5, row 4 was read
  // as the type row, and the text says "row 4 is not exported".
  return (language == MessageLanguage::English ?
              "the first row read as data is Excel row " + n(firstDataRow) +
                  ", not row 4, because Excel leaves blank rows out when it saves; so " + rowsEnglish +
                  " not exported; type something into the blank rows above the data, or delete them" :
              "第一行数据是从 Excel 第 " + n(firstDataRow) + " 行读取的，而不是第 4 行，因为 Excel 保存时会略去空行；因此" +
                  rowsChinese + "不会被导出；请在数据上方的空行中填写内容，或删除这些空行");
}

std::string emptyKeyMessage(MessageLanguage language, std::string_view value) {
  return (language == MessageLanguage::English ?
              "the key is empty but the value " + q(value) + " is not; type a key into this cell, or delete the value" :
              "键为空，但值 " + q(value) + " 不为空；请在此单元格中填写键，或删除该值");
}

namespace {

// The key findings all begin by quoting the key.
std::string aboutKey(MessageLanguage language, std::string_view key, const char* english, const char* chinese) {
  // Both texts must begin with a space where one is wanted, for the key's closing quotation mark
  // comes right before them. They are literals, so the one not used costs nothing.
  return (language == MessageLanguage::English ? "the key " + q(key) + english : "键 " + q(key) + chinese);
}

}  // namespace

// Example: key "a,b" with value "c" gives the line "a,b,c", which the game splits into key "a" and
// value "b,c". A comma in the value does no such harm (see valueCommaMessage).
std::string keyCommaMessage(MessageLanguage language, std::string_view key) {
  return aboutKey(language, key,
                  " holds a comma, and the game splits Key,Value at the first comma; remove the comma from the key",
                  " 中含有逗号，而游戏在第一个逗号处拆分 Key,Value；请删除键中的逗号");
}

// The white space is not trimmed, so "hp " and "hp" are two different keys, though they look alike
// on the sheet. The quotation marks around the key make the space visible.
std::string keyWhiteSpaceMessage(MessageLanguage language, std::string_view key) {
  return aboutKey(language, key,
                  " begins or ends with white space, which stays part of the key; delete the spaces at the start "
                  "or end of the cell",
                  " 的开头或结尾有空白字符，它们会成为键的一部分；请删除单元格开头或结尾的空格");
}

// Example: "item", a line break and "name" in one cell become the key "itemname". Two keys that
// differ only in a break therefore fall together.
std::string keyLineBreakMessage(MessageLanguage language, std::string_view key) {
  return aboutKey(language, key,
                  " holds a line break, which the export removes, so the game gets another key; delete the line "
                  "break in the cell (Alt+Enter makes one)",
                  " 中含有换行，导出时换行会被删除，游戏得到的将是另一个键；请删除单元格中的换行（Alt+Enter 会输入换行）");
}

// One finding may speak for a whole column: with `count` above 1, `value` is the first of them.
// Example: key "k" and value "Hi, you" give "k,Hi, you"; the game takes "Hi, you", a plain CSV
// reader stops at "Hi". Hence the "if that matters" in the advice.
std::string valueCommaMessage(MessageLanguage language, std::string_view value, std::int64_t count) {
  if (count > 1) {
    return (language == MessageLanguage::English ?
                n(count) + " values of this column hold a comma, the first of them here: " + q(value) +
                    "; the game splits Key,Value at the first comma so the values keep them, but a program reading "
                    "the table as plain CSV would cut the values there; if that matters, use the full-width comma "
                    "\"，\" instead" :
                "这一列有 " + n(count) + " 个值含有逗号，第一个在这里：" + q(value) +
                    "；游戏在第一个逗号处拆分 Key,Value，值会保留这些逗号，但按普通 CSV 读取该表的程序会在逗号处截断；"
                    "如有影响，请改用全角逗号\"，\"");
  }
  return (language == MessageLanguage::English ?
              "the value " + q(value) +
                  " holds a comma; the game splits Key,Value at the first comma so the value keeps it, but a "
                  "program reading the table as plain CSV would cut the value there; if that matters, use the "
                  "full-width comma \"，\" instead" :
              "值 " + q(value) +
                  " 中含有逗号；游戏在第一个逗号处拆分 Key,Value，值会保留这个逗号，但按普通 CSV 读取该表的程序会在此处截断；"
                  "如有影响，请改用全角逗号\"，\"");
}

// The order of the two cells matters: `usedCell` is the one the export reads, and with the two
// swapped the reader would be told to delete the header in use.
std::string duplicateHeaderMessage(MessageLanguage language, std::string_view header, std::string_view usedCell,
                                   std::string_view otherCell) {
  return (language == MessageLanguage::English ?
              "the header " + q(header) + " stands in both " + e(usedCell) + " and " + e(otherCell) +
                  "; only the first one (" + e(usedCell) + ") is used; rename or delete the other one" :
              "表头 " + q(header) + " 同时出现在 " + e(usedCell) + " 和 " + e(otherCell) + "，只会使用第一个（" +
                  e(usedCell) + "）；请修改或删除另一个");
}

std::string tableNameOutsideMessage(MessageLanguage language, std::string_view table) {
  return (language == MessageLanguage::English ?
              "the table name " + qn(table) +
                  " leads outside " + std::string(kTableDir) +
                  "; write a plain name without \"..\", \"/\", \"\\\" or a drive" :
              "表名 " + qn(table) +
                  " 指向 " + std::string(kTableDir) + " 之外；请只填写表名，不要包含 \"..\"、\"/\"、\"\\\" 或盘符");
}

// Puts what Windows does with the name into `why`, then sets it in one frame for all faults.
// `fault.part` is the piece at fault and not the whole name: for "a/con/item" the reader has to be
// shown "con".
std::string tableNameUnusableMessage(MessageLanguage language, std::string_view table, const WindowsNameFault& fault) {
  const bool english = language == MessageLanguage::English;
  std::string why;
  // There is no default case: a new kind of fault needs its own text here, or the sentence is left
  // with an empty reason.
  switch (fault.kind) {
    case WindowsNameFault::Character:
      why = english ? "it holds the character " + qn(fault.part) + ", which Windows refuses in file names"
                    : "其中含有 Windows 文件名不允许的字符 " + qn(fault.part);
      break;
    // The device is known by the name before the dot, so "con.txt" is as unusable as "con".
    case WindowsNameFault::DeviceName:
      why = english ? qn(fault.part) + " is a name Windows keeps for a device, whatever follows its dot"
                    : qn(fault.part) + " 是 Windows 留给设备的名称（无论点后面是什么）";
      break;
    // Windows makes "item" of "item.": the table would be written, but under another name, hence
    // "not where it should be" below.
    case WindowsNameFault::TrailingDotOrSpace:
      why = english ? qn(fault.part) + " ends with a dot or a space, which Windows drops"
                    : qn(fault.part) + " 以点或空格结尾，Windows 会把它去掉";
      break;
  }
  return (english ? "the table name " + qn(table) + " cannot be a file name on Windows: " + why +
                        "; there the table is not written, or not where it should be; use letters, digits, \"_\" "
                        "and \"-\" (and \"/\" between folders)" :
                    "表名 " + qn(table) + " 不能用作 Windows 的文件名：" + why +
                        "；在 Windows 上该表写不进去，或写到别处；请只使用字母、数字、\"_\" 和 \"-\"（文件夹之间用 \"/\"）");
}

std::string tableFolderMissingMessage(MessageLanguage language, std::string_view table, std::string_view folder) {
  return (language == MessageLanguage::English ?
              "the table name " + qn(table) + " puts the table in the folder " + e(folder) +
                  ", which does not exist, so the table cannot be written; create the folder, or correct the table "
                  "name" :
              "表名 " + qn(table) + " 把表放在文件夹 " + e(folder) + " 中，而该文件夹不存在，因此无法写入该表；"
                  "请创建该文件夹，或改正表名");
}

// Names no table, because checkTableNames reports it once for all of them rather than at a row.
std::string tablesFolderMissingMessage(MessageLanguage language) {
  return language == MessageLanguage::English ?
             "the table folder " + std::string(kTableDir) +
                 " does not exist, so no table can be written; create it (the tool never creates it)" :
             "表格文件夹 " + std::string(kTableDir) + " 不存在，因此任何表都写不进去；请建好这个文件夹（工具不会自己建）";
}

// `cellCount` counts stored cells, not columns. Example: A blank and B to E filled gives 4, and
// the worksheet name in B is read as the number. `firstCellBlank` adds the advice for that case,
// as filling in a cell at the end would not undo the shift.
std::string shortMappingRowMessage(MessageLanguage language, std::int64_t cellCount, bool firstCellBlank) {
  std::string english = "this mapping row has only " + n(cellCount) +
                        " cells but needs five (number, worksheet, key header, value header, table); fill in the "
                        "missing cells";
  std::string chinese = "这一行映射只有 " + n(cellCount) +
                        " 个单元格，需要五个（编号、工作表、键表头、值表头、表名）；请补全缺少的单元格";
  if (firstCellBlank) {
    english += "; cells are taken by order, so a blank first cell shifts the rest one place: type anything (e.g. a "
               "number) into the first cell";
    chinese += "；单元格按顺序读取，第一个单元格为空会使其余单元格依次前移一格：请在第一个单元格中随便填写内容（例如编号）";
  }
  return (language == MessageLanguage::English ? std::move(english) : std::move(chinese));
}

std::string mappingSheetMissingMessage(MessageLanguage language, std::string_view sheet,
                                       const std::optional<SheetHint>& hint) {
  const std::string list(kWorkbookListPath);
  return (language == MessageLanguage::English ?
              "no workbook selected through " + list + " holds a worksheet " + qn(sheet) +
                  ", so nothing is exported for it; check the worksheet name here, in the workbook and in " + list +
                  " (names must match exactly)" + sheetHintText(language, hint) :
              list + " 选中的工作簿中都没有名为 " + qn(sheet) + " 的工作表，因此它不会被导出；请核对此处、工作簿和 " + list +
                  " 中的工作表名称（必须完全一致）" + sheetHintText(language, hint));
}

// Unlike mappingSheetMissingMessage this one names the table and its file, because a text from
// before is still there: the game goes on getting it, and the missing worksheet is easy to
// overlook.
std::string mappingSheetGoneMessage(MessageLanguage language, std::string_view sheet, std::string_view table,
                                    std::string_view tableFile, const std::optional<SheetHint>& hint) {
  const std::string list(kWorkbookListPath);
  return (language == MessageLanguage::English ?
              "no workbook selected through " + list + " holds a worksheet " + q(sheet) + " any more, so table " +
                  e(table) + " (" + e(tableFile) +
                  ") keeps its old text and no edit reaches the game; if the worksheet was renamed, write its new "
                  "name here and in " + list + " (names must match exactly)" + sheetHintText(language, hint) :
              list + " 选中的工作簿中已经没有名为 " + q(sheet) + " 的工作表，因此表 " + e(table) + "（" + e(tableFile) +
                  "）一直保留旧内容，任何修改都不会进入游戏；如果工作表改了名，请在此处和 " + list +
                  " 中写上新名称（必须完全一致）" + sheetHintText(language, hint));
}

// The hint is a plain reference, not an optional: checkWorkbookList reports such a line only when
// it has found a near name. The mapping's spelling counts as the right one, so the line is what
// has to change.
std::string listSheetUnmappedMessage(MessageLanguage language, std::string_view sheet, const SheetHint& hint) {
  return (language == MessageLanguage::English ?
              "no mapping row names worksheet " + q(sheet) + ", so this line selects nothing; the mapping names " +
                  q(hint.name) + ", which differs only in " + differenceList(language, hint.difference) +
                  ": write the worksheet name in this line exactly as " + q(hint.name) :
              "没有映射行写工作表 " + q(sheet) + "，所以这一行什么都不会选中；映射表写的是 " + q(hint.name) + "，只在" +
                  differenceList(language, hint.difference) + "上不同：请把这一行的工作表名写成与 " + q(hint.name) +
                  " 完全相同");
}

// `table` is the name at the finding's own row and `otherTable` the earlier one, given with its
// place, since both rows need a look. Example: "Item" and "item" are one file on Windows, whose
// file names ignore case.
std::string tableNameClashMessage(MessageLanguage language, std::string_view table, std::string_view otherTable,
                                  std::string_view otherLocation) {
  return (language == MessageLanguage::English ?
              "the table names " + qn(table) + " and " + qn(otherTable) + " (at " + e(otherLocation) +
                  ") name the same file, so one table overwrites the other; write both names the same way, or give "
                  "them different names" :
              "表名 " + qn(table) + " 与 " + qn(otherTable) + "（位于 " + e(otherLocation) +
                  "）指向同一个文件，一个表会覆盖另一个；请把两处写成完全相同的名称，或改用不同的名称");
}

std::string mappingOnOtherSheetMessage(MessageLanguage language, std::string_view firstSheet,
                                       std::string_view otherSheet) {
  return (language == MessageLanguage::English ?
              "only the first worksheet of the mapping workbook, " + qn(firstSheet) +
                  ", is read and it holds no mapping, but worksheet " + qn(otherSheet) + " does; move worksheet " +
                  qn(otherSheet) + " to the front (drag its tab to the far left)" :
              "映射表工作簿只读取第一个工作表 " + qn(firstSheet) + "，其中没有映射，而工作表 " + qn(otherSheet) +
                  " 中有；请把工作表 " + qn(otherSheet) + " 移到最前面（把它的标签拖到最左边）");
}

// The sentence says "this table" and gives no name, so the finding has to carry the table's file.
std::string staleTableMessage(MessageLanguage language) {
  return (language == MessageLanguage::English ?
              "no mapping writes this table in this run, so it keeps old text; delete the file if the table is no "
              "longer used, or add a mapping row for it" :
              "本次运行中没有任何映射写入这个表，它保留的是旧内容；如果不再使用，请删除该文件，否则请为它添加映射行");
}

// The reason arrives in English. Only the Chinese text sends it through reasonText, and the escape
// comes last so that it covers what reasonText returns.
std::string workbookUnreadableMessage(MessageLanguage language, std::string_view reason) {
  return (language == MessageLanguage::English ?
              "the workbook cannot be read: " + e(reason) +
                  "; check that the file is there, and close it in any program that holds it" :
              "无法读取该工作簿：" + e(reasonText(language, reason)) + "；请确认文件存在，并在占用它的程序中关闭它");
}

std::string listLineMalformedMessage(MessageLanguage language, std::string_view lineText) {
  return (language == MessageLanguage::English ?
              "the line " + qn(lineText) +
                  " does not have the form \"file name:worksheet name\"; write the workbook's file name, a colon "
                  "and the worksheet name, or delete the line" :
              "这一行 " + qn(lineText) +
                  " 不符合\"文件名:工作表名\"的格式；请写成工作簿文件名、冒号、工作表名，或删除这一行");
}

// A separate text because the two colons look alike: told only that the form is wrong, the reader
// would see a colon in the line and find nothing to correct.
std::string listLineFullWidthColonMessage(MessageLanguage language, std::string_view lineText) {
  return (language == MessageLanguage::English ?
              "the line " + qn(lineText) +
                  " has a full-width colon \"：\" where the colon \":\" belongs, so it selects nothing; type the "
                  "colon with the input method in English mode" :
              "这一行 " + qn(lineText) + " 中用的是全角冒号\"：\"，应为半角冒号\":\"，因此它不会选中任何工作表；"
                  "请在英文输入状态下输入冒号");
}

std::string listSheetMissingMessage(MessageLanguage language, std::string_view workbookFile, std::string_view sheet,
                                    const std::optional<SheetHint>& hint) {
  return (language == MessageLanguage::English ?
              "the workbook " + e(workbookFile) + " holds no worksheet " + qn(sheet) +
                  "; correct the worksheet name in this line or in the workbook (names must match exactly)" +
                  sheetHintText(language, hint) :
              "工作簿 " + e(workbookFile) + " 中没有名为 " + qn(sheet) +
                  " 的工作表；请改正这一行或工作簿中的工作表名称（必须完全一致）" + sheetHintText(language, hint));
}

// An `xmlLine` of 0 or less means that no line is known. Then the advice is to save the whole
// workbook again; with a line it is to correct the cell first and save after that.
std::string decodeFailedMessage(MessageLanguage language, std::string_view reason, std::int64_t xmlLine) {
  // Goes through reasonText in either language, so callers pass the reason untranslated, unlike
  // for mappingWorkbookFailedMessage.
  const std::string why = e(reasonText(language, reason));
  if (xmlLine <= 0) {
    // No line and no cell: there is no "here" to point at.
    return (language == MessageLanguage::English ?
                "the workbook cannot be decoded: " + why + "; nothing of it is exported; " + kSaveAgainEnglish :
                "工作簿无法解码：" + why + "；其中的内容都不会被导出；" + kSaveAgainChinese);
  }
  return (language == MessageLanguage::English ?
              "the workbook cannot be decoded here (line " + n(xmlLine) + " of the file): " + why +
                  "; nothing from here on is exported; correct this cell in Excel (e.g. a character typed by "
                  "CHAR() or pasted from elsewhere) and save the workbook again as \"XML Spreadsheet 2003\"" :
              "工作簿在此处无法解码（文件第 " + n(xmlLine) + " 行）：" + why +
                  "；从这里开始的内容都不会被导出；请在 Excel 中改正这个单元格（例如由 CHAR() 产生或从别处粘贴来的字符），"
                  "再另存为\"XML 电子表格 2003\"");
}

std::string forbiddenCharacterMessage(MessageLanguage language, std::uint32_t codePoint, std::string_view cell) {
  char shown[16];
  // %04X pads to four digits, as Unicode code points are written: 0xB becomes "U+000B". Larger
  // values get more digits, and the longest, "U+FFFFFFFF", still fits the 16 bytes with its
  // closing zero.
  std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(codePoint));
  // The limit matches what Excel's CLEAN removes, the codes 0 to 31. For a character above that,
  // such as U+FFFF, the formula would not help, so only typing the text again is advised.
  const bool control = codePoint < 0x20;
  if (language == MessageLanguage::English) {
    return std::string("this cell holds the character ") + shown +
           (control ? " (a control character, as CHAR() or text pasted from elsewhere leaves)" : "") +
           ", which XML does not allow, so the workbook cannot be decoded from this cell on: nothing from here on is "
           "exported, and the tables of this worksheet keep their old text; remove it: type the cell's text again" +
           (control ? ", or write =CLEAN(" + e(cell) + ") in an empty cell, copy that cell and paste it over " + e(cell) +
                          " as values (Paste Special, Values)"
                    : std::string());
  }
  return std::string("这个单元格里有字符 ") + shown + (control ? "（控制字符，由 CHAR() 或从别处粘贴的文字带入）" : "") +
         "，XML 不允许这个字符，因此工作簿从这个单元格起无法解码：从这里开始的内容都不会被导出，这个工作表的表保留旧内容；"
         "请删掉它：重新输入这个单元格的文字" +
         (control ? "，或在一个空单元格里写 =CLEAN(" + e(cell) + ")，复制该单元格，再用“选择性粘贴 → 数值”粘贴回 " + e(cell)
                  : std::string());
}

// A file cut short has no faulty cell, so this text asks for a new save and not for a correction,
// even when the line is known. As in decodeFailedMessage, 0 or less means no line.
std::string decodeCutShortMessage(MessageLanguage language, std::int64_t xmlLine) {
  if (xmlLine <= 0) {
    return (language == MessageLanguage::English ?
                "the file ends in the middle of the XML, perhaps because it is still being saved; nothing of it is "
                "exported; save the workbook again and run again" :
                "文件在 XML 尚未结束时就已到末尾，可能是还在保存中；其中的内容都不会被导出；请重新保存该工作簿，然后再运行一次");
  }
  return (language == MessageLanguage::English ?
              "the file ends here in the middle of the XML (line " + n(xmlLine) +
                  " of the file), perhaps because it is still being saved; nothing from here on is exported; save the "
                  "workbook again and run again" :
              "文件在此处（文件第 " + n(xmlLine) + " 行）XML 尚未结束就已到末尾，可能是还在保存中；从这里开始的内容都不会被导出；"
                  "请重新保存该工作簿，然后再运行一次");
}

std::string emptyWorkbookMessage(MessageLanguage language) {
  return (language == MessageLanguage::English ?
              "the file is empty, perhaps because it is still being saved; nothing of it is exported; save the "
              "workbook again and run again" :
              "该文件是空的，可能还在保存中；其中的内容都不会被导出；请重新保存该工作簿，然后再运行一次");
}

// Tells what the file is, judged by `format` and not by its ending, and then how to get a workbook
// from it. The cases fill in the first half and the second is chosen after the switch; PlainText
// alone returns a finished text.
std::string notSpreadsheetMessage(MessageLanguage language, const FileFormat& format) {
  std::string english;
  std::string chinese;
  switch (format.kind) {
    case FileKind::ZipArchive:
      english = "this file is a zip archive but no Excel workbook (an .ods or .docx file?)";
      chinese = "该文件是 zip 压缩包，但不是 Excel 工作簿（是 .ods 或 .docx 文件？）";
      break;
    // An .xls and an .xlsx with a password share this container, so the text has to name both.
    case FileKind::OleCompoundFile:
      english = "this file is an .xls workbook (Excel 97-2003) or an .xlsx saved with a password, which cannot be read";
      chinese = "该文件是 .xls 工作簿（Excel 97-2003）或设了密码的 .xlsx，无法读取";
      break;
    case FileKind::Utf16Text:
      english = "this file is UTF-16 text, but a workbook must be XML Spreadsheet 2003 in UTF-8";
      chinese = "该文件是 UTF-16 文本，而工作簿必须是 UTF-8 编码的\"XML 电子表格 2003\"";
      break;
    case FileKind::OtherEncoding:
      english = "this file is text in the encoding " + q(format.encoding) +
                ", but a workbook must be XML Spreadsheet 2003 in UTF-8";
      chinese = "该文件是编码为 " + q(format.encoding) + " 的文本，而工作簿必须是 UTF-8 编码的\"XML 电子表格 2003\"";
      break;
    case FileKind::PlainText:
      // Whatever its name ends in: Excel opens a CSV or other text file, and saves it as a workbook.
      return (language == MessageLanguage::English ?
                  "this file is plain text (a CSV file?), not a workbook; open it in Excel and save it as .xlsx" :
                  "该文件是纯文本（是 CSV 文件？），不是工作簿；请在 Excel 中打开它，另存为 .xlsx");
    // Neither kind says what the file is instead, so both get the general sentence.
    case FileKind::Empty:
    case FileKind::LooksLikeXml:
      english = "this file cannot be read as XML Spreadsheet 2003";
      chinese = "该文件无法作为\"XML 电子表格 2003\"读取";
      break;
  }
  // For these two kinds a save as .xlsx is enough, so the advice names two formats; the kinds left
  // are given the XML format alone.
  const bool xlsxWillDo = format.kind == FileKind::ZipArchive || format.kind == FileKind::OleCompoundFile;
  return (language == MessageLanguage::English
              ? english + "; " + (xlsxWillDo ? kSaveAsXlsxEnglish : kSaveAgainEnglish)
              : chinese + "；" + (xlsxWillDo ? kSaveAsXlsxChinese : kSaveAgainChinese));
}

// `where` is only escaped, not sent through reasonText, so it must arrive in the reader's
// language. `atAPlace` takes the part that the line number has in decodeFailedMessage: without a
// place nothing is said to be "here", and the whole workbook counts as not exported.
std::string xlsxDecodeFailedMessage(MessageLanguage language, std::string_view where, bool atAPlace) {
  if (!atAPlace) {
    return (language == MessageLanguage::English ?
                "the .xlsx workbook cannot be decoded: " + e(where) + "; nothing of it is exported; " + kSaveAsXlsxEnglish :
                ".xlsx 工作簿无法解码：" + e(where) + "；其中的内容都不会被导出；" + kSaveAsXlsxChinese);
  }
  return (language == MessageLanguage::English ?
              "the .xlsx workbook cannot be decoded here: " + e(where) +
                  "; nothing from here on is exported; " + kSaveAsXlsxEnglish :
              ".xlsx 工作簿在此处无法解码：" + e(where) + "；从这里开始的内容都不会被导出；" + kSaveAsXlsxChinese);
}

// Unlike workbookUnreadableMessage this text takes the reason as it is: checkMappingWorkbook has
// already sent it through reasonText. The outcome is wider as well, for without the mapping
// nothing at all is exported.
std::string mappingWorkbookFailedMessage(MessageLanguage language, std::string_view reason) {
  return (language == MessageLanguage::English ?
              "the mapping workbook cannot be read: " + e(reason) +
                  "; nothing is exported; check that the file is there, and if it was saved in another format, " +
                  kSaveAgainEnglish :
              "无法读取映射表工作簿：" + e(reason) + "；不会导出任何内容；请确认文件存在，如果它以其他格式保存，" +
                  kSaveAgainChinese);
}

// The reason is expected untranslated. checkWorkbookList also uses this for a list that is not
// UTF-8, with the file and the advice already in the reason.
std::string listUnreadableMessage(MessageLanguage language, std::string_view reason) {
  return (language == MessageLanguage::English ?
              "the workbook list cannot be read: " + e(reason) +
                  "; no workbook is exported; check that the file is there and close it in any program that holds it" :
              "无法读取工作簿列表：" + e(reasonText(language, reason)) + "；不会导出任何工作簿；请确认文件存在，并在占用它的程序中关闭它");
}

// `age` alone decides which file is called newer; the two times are shown as given and not
// compared here, so the caller has to keep them in step with it.
std::string workbookTwinMessage(MessageLanguage language, std::string_view readFile, std::string_view twinFile,
                                bool mappingWorkbook, TwinAge age, std::string_view readTime,
                                std::string_view twinTime) {
  if (language == MessageLanguage::English) {
    std::string text = e(twinFile) + " beside " + e(readFile) +
                       " holds the same workbook in the other format, but only " + e(readFile) +
                       (mappingWorkbook ? " is read as the mapping workbook; " : " is exported; ");
    // This is the case that loses work: the edits went into the file that is not read. The newer
    // file and its time come first.
    if (age == TwinAge::TwinNewer) {
      text += e(twinFile) + " is newer (saved " + e(twinTime) + ", " + e(readFile) + " " + e(readTime) +
              "), so its edits do not reach the game; ";
    } else if (age == TwinAge::ReadNewer) {
      text += e(readFile) + " is newer (saved " + e(readTime) + ", " + e(twinFile) + " " + e(twinTime) + "); ";
    } else {
      text += "both look saved at one time (" + e(readTime) + "), as after a checkout; ";
    }
    // For the mapping workbook there is no list line to change, so the text tells which file wins.
    // For a listed workbook the line has to change too when the file kept is the other one.
    return text + (mappingWorkbook ? "delete the one you no longer edit (language.xml is read when both are there)"
                                   : "delete the one you no longer edit, and let this line name the other");
  }
  std::string text = e(readFile) + " 旁边的 " + e(twinFile) + " 是同一个工作簿的另一种格式，但只有 " + e(readFile) +
                     (mappingWorkbook ? " 会被读作映射表；" : " 会被导出；");
  if (age == TwinAge::TwinNewer) {
    text += e(twinFile) + " 更新（保存于 " + e(twinTime) + "，" + e(readFile) + " 保存于 " + e(readTime) +
            "），它的修改不会进入游戏；";
  } else if (age == TwinAge::ReadNewer) {
    text += e(readFile) + " 更新（保存于 " + e(readTime) + "，" + e(twinFile) + " 保存于 " + e(twinTime) + "）；";
  } else {
    text += "两者看起来是同时保存的（" + e(readTime) + "），像是刚检出的文件；";
  }
  return text + (mappingWorkbook ? "请删除不再编辑的那一个（两者都在时读取 language.xml）"
                                 : "请删除不再编辑的那一个，并让这一行写另一个的文件名");
}

// Takes no text from the cell, since there is no result to quote. Saving helps because the program
// works out the formula and stores the result with it.
std::string formulaWithoutResultMessage(MessageLanguage language) {
  return (language == MessageLanguage::English ?
              "this cell holds a formula whose result the file does not store (a script wrote the formula alone), so "
              "the table gets an empty text; open the workbook in Excel or LibreOffice and save it, which stores the "
              "results, or type the text in place of the formula" :
              "这个单元格是公式，但文件里没有保存它的结果（脚本只写了公式），表里会得到空文字；请用 Excel 或 LibreOffice "
              "打开这个工作簿再保存一次（保存时会存下结果），或直接输入文字代替公式");
}

// The error text stands twice because it is both what Excel displays and what the table gets.
// Example: #N/A in the cell becomes the four characters "#N/A" in the table.
std::string cellErrorMessage(MessageLanguage language, std::string_view errorText) {
  return (language == MessageLanguage::English ?
              "the cell shows the formula error " + e(errorText) + " in Excel, and the table gets the text " +
                  q(errorText) + "; correct the formula (or the cells it refers to) so that it gives the text meant" :
              "此单元格在 Excel 中显示公式错误 " + e(errorText) + "，表中会得到文本 " + q(errorText) +
                  "；请修正公式（或它引用的单元格），使其得出应有的文本");
}

namespace {

// The English names carry their article, so they fit after "as" in numberShownOtherwiseMessage.
// The result points to a literal and stays valid.
const char* numberLookName(MessageLanguage language, NumberLook kind) {
  const bool english = language == MessageLanguage::English;
  switch (kind) {
    case NumberLook::Percent:
      return english ? "a percentage" : "百分比";
    case NumberLook::Fraction:
      return english ? "a fraction" : "分数";
    case NumberLook::Date:
      return english ? "a date or time" : "日期或时间";
    case NumberLook::LeadingZeros:
      return english ? "a number with leading zeros" : "带前导零的数字";
    case NumberLook::Thousands:
      return english ? "a number with thousands separators" : "带千位分隔符的数字";
    case NumberLook::Plain:
      break;
  }
  return english ? "a number" : "数字";
}

}  // namespace

// Example: 0.5 formatted as a percentage has `shown` 50% and `tableText` 0.5, so the text reads:
// Excel shows this number as a percentage (50%), but the table gets "0.5".
std::string numberShownOtherwiseMessage(MessageLanguage language, NumberLook kind, std::string_view shown,
                                        std::string_view tableText, std::int64_t count) {
  const bool english = language == MessageLanguage::English;
  std::string message;
  if (count > 1) {
    message = english ? n(count) + " cells of this column hold numbers formatted as " + numberLookName(language, kind) +
                            ", the first of them here: "
                      : "这一列有 " + n(count) + " 个单元格的数字被设置为" + numberLookName(language, kind) +
                            "格式，第一个在这里：";
  }
  if (english) {
    // `shown` may be empty; the parentheses are then left out with it, and the kind of format
    // alone tells the difference.
    message += "Excel shows this number as " + std::string(numberLookName(language, kind)) +
               (shown.empty() ? "" : " (" + e(shown) + ")") + ", but the table gets " + q(tableText) +
               "; format the cell as Text and type the text as the game should show it";
  } else {
    message += std::string("Excel 将此数字显示为") + numberLookName(language, kind) +
               (shown.empty() ? "" : "（" + e(shown) + "）") + "，但表中得到的是 " + q(tableText) +
               "；请将单元格格式设为\"文本\"，再按游戏中应显示的样子输入";
  }
  return message;
}

namespace {

// "3 cells of this column ..., the first of them here: " before a column's finding; nothing for one.
std::string firstOfCount(MessageLanguage language, std::int64_t count, const char* english, const char* chinese) {
  // The two phrases have to fit after the count. Example: 3 and "hold TRUE or FALSE" give "3 cells
  // of this column hold TRUE or FALSE, the first of them here: ", and the finding follows
  // directly.
  if (count <= 1) return {};
  return (language == MessageLanguage::English ? n(count) + " cells of this column " + english + ", the first of them here: "
                                               : "这一列有 " + n(count) + " 个单元格" + chinese + "，第一个在这里：");
}

}  // namespace

// The digits are lost in the file itself: Excel turns 12345678901234567 into 12345678901234500 as
// it is typed. That is why the text can only quote what is left, and why it asks to type the ids
// again: the Text format alone brings nothing back.
std::string numberDigitsLostMessage(MessageLanguage language, std::string_view tableText, std::int64_t count) {
  return firstOfCount(language, count, "hold numbers too long for Excel", "的数字太长") +
         (language == MessageLanguage::English ?
              "the number " + q(tableText) +
                  " is too long for Excel, which keeps only 15 digits and shows it in exponent form, so the table "
                  "gets " + q(tableText) + " and not the digits typed; type long ids as text: format the column as "
                  "Text, then type them again (or type ' before each)" :
              "数字 " + q(tableText) + " 对 Excel 来说太长，Excel 只保留 15 位有效数字并用科学计数法显示，表里得到的是 " +
                  q(tableText) + "，而不是输入的那些数字；较长的编号请作为文本输入：把这一列的单元格格式设为\"文本\"，再重新输入"
                  "（或在每个前面加 '）");
}

// For a number whose digits differ from those on the sheet. Example: one third shown with two
// decimals is 0.33 in Excel, while the table gets the longer stored value. ROUND changes the value
// itself, where a number format changes only how it looks.
std::string numberNotAsShownMessage(MessageLanguage language, std::string_view shown, std::string_view tableText,
                                    std::int64_t count) {
  return firstOfCount(language, count, "hold numbers shown otherwise than the table gets them", "的数字显示得和表里不同") +
         (language == MessageLanguage::English ?
              "Excel shows this number as " + e(shown) + ", but the table gets " + q(tableText) +
                  "; round it in its formula (ROUND), or format the cell as Text and type it as the game should get it" :
              "Excel 将此数字显示为 " + e(shown) + "，但表中得到的是 " + q(tableText) +
                  "；请在公式里用 ROUND 取整，或将单元格格式设为\"文本\"，再按游戏应得到的样子输入");
}

// Excel stores TRUE and FALSE as 1 and 0, and that is what the table gets. The apostrophe makes
// Excel take what follows as text, so the word itself is stored.
std::string booleanAsNumberMessage(MessageLanguage language, std::string_view shown, std::string_view tableText,
                                   std::int64_t count) {
  return firstOfCount(language, count, "hold TRUE or FALSE", "是 TRUE 或 FALSE") +
         (language == MessageLanguage::English ?
              "Excel shows " + e(shown) + " here, but the table gets " + q(tableText) +
                  "; if the game should get the word, type it with ' before it ('" + e(shown) +
                  "), else type 1 or 0" :
              "Excel 在这里显示 " + e(shown) + "，但表中得到的是 " + q(tableText) + "；如果游戏应得到这个词，请在前面加 ' 输入（'" +
                  e(shown) + "），否则直接输入 1 或 0");
}

// Example: "Hello", a line break and "World" give "HelloWorld" in the table. A space on either
// side of the break stays when the break goes, which is why one is enough.
std::string lineBreakGluesWordsMessage(MessageLanguage language, std::string_view value, std::string_view tableText,
                                       std::int64_t count) {
  if (language == MessageLanguage::English) {
    return (count > 1 ? n(count) + " values of this column glue words at a line break, the first of them here: " : "") +
           "the value " + q(value) + " has a line break (Alt+Enter) between two words, and the table drops line "
           "breaks, so the game gets " + q(tableText) + "; put a space before or after the line break";
  }
  return (count > 1 ? "这一列有 " + n(count) + " 个值的换行夹在两个单词之间，第一个在这里：" : "") + "值 " + q(value) +
         " 的两个单词之间有换行（Alt+Enter），而表里会去掉换行，游戏得到的是 " + q(tableText) +
         "；请在换行的前面或后面加一个空格";
}

std::string hiddenRowsMessage(MessageLanguage language, std::int64_t firstRow, std::int64_t lastRow,
                              std::int64_t count) {
  if (language == MessageLanguage::English) {
    if (count == 1) {
      return "Excel row " + n(firstRow) +
             " is hidden, but it is exported to the tables; unhide it (select the rows around it, right-click, "
             "Unhide) to see what the game gets, or delete it if it is not meant for the game";
    }
    return "these " + n(count) + " hidden rows (Excel rows " + n(firstRow) + " to " + n(lastRow) +
           ") are exported to the tables; unhide them (select the rows around them, right-click, Unhide) to see what "
           "the game gets, or delete them if they are not meant for the game";
  }
  if (count == 1) {
    return "Excel 第 " + n(firstRow) +
           " 行是隐藏的，但它会被导出到表中；请取消隐藏（选中其上下的行，右键，取消隐藏）以查看游戏会得到的内容，"
           "如果它不是给游戏用的，请删除";
  }
  return "这 " + n(count) + " 个隐藏的行（Excel 第 " + n(firstRow) + " 至 " + n(lastRow) +
         " 行）会被导出到表中；请取消隐藏（选中其上下的行，右键，取消隐藏）以查看游戏会得到的内容，如果它们不是给游戏用的，请删除";
}

// Kept apart from hiddenRowsMessage because the remedy is another: a filter is cleared at one
// stroke, while hidden rows are selected and unhidden.
std::string filteredRowsMessage(MessageLanguage language, std::int64_t firstRow, std::int64_t lastRow,
                                std::int64_t count) {
  if (language == MessageLanguage::English) {
    // The English branches end in "it is" and "are", so that the shared rest of the sentence fits
    // one row and several.
    return (count == 1 ? "Excel row " + n(firstRow) + " is filtered out (AutoFilter), but it is"
                       : "these " + n(count) + " rows filtered out (AutoFilter; Excel rows " + n(firstRow) + " to " +
                             n(lastRow) + ") are") +
           " exported to the tables all the same; clear the filter (Data, Clear) to see every row the game gets, or "
           "delete the rows that are not meant for the game";
  }
  return (count == 1 ? "Excel 第 " + n(firstRow) + " 行被筛选（自动筛选）隐藏了，但它"
                     : "这 " + n(count) + " 个被筛选（自动筛选）隐藏的行（Excel 第 " + n(firstRow) + " 至 " + n(lastRow) +
                           " 行）") +
         "照样会导出到表中；请清除筛选（数据 → 清除筛选）查看游戏会得到的所有行，不给游戏用的行请删除";
}

std::string hiddenColumnMessage(MessageLanguage language, HeaderRole role, std::string_view header) {
  if (language == MessageLanguage::English) {
    return std::string("the ") + (role == HeaderRole::Key ? "key" : "value") + " column " + q(header) +
           " is hidden in Excel, but its texts are exported; unhide it (select the columns around it, right-click, "
           "Unhide) to see what the game gets";
  }
  return std::string(role == HeaderRole::Key ? "键" : "值") + "列 " + q(header) +
         " 在 Excel 中是隐藏的，但其中的文本会被导出；请取消隐藏（选中其左右的列，右键，取消隐藏）以查看游戏会得到的内容";
}

// Example: with A4 to A6 merged, the text is stored in A4 alone, so rows 5 and 6 have an empty key
// although Excel shows one beside them. `mergedCell` is the cell that holds the text, and the
// value is quoted to show which row has no key.
std::string keyMergedMessage(MessageLanguage language, std::string_view mergedCell, std::string_view value) {
  return (language == MessageLanguage::English ?
              "this key cell is covered by the merged cell " + e(mergedCell) +
                  ", which holds its text only in " + e(mergedCell) + ", so the table gets an empty key for the value " +
                  q(value) + "; unmerge the cells (Merge & Center off) and type a key into each row" :
              "此键单元格被合并单元格 " + e(mergedCell) + " 覆盖，合并单元格的文本只在 " + e(mergedCell) +
                  " 中，因此值 " + q(value) + " 在表中的键为空；请取消合并单元格，并在每一行中填写键");
}

}  // namespace langexport
