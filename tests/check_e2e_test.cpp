// `langexport check`, run as a user runs it in scratch project folders: the findings,
// located, in order, with the summary and the exit status; and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/finding_kinds.h"
#include "check/messages.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/system_reasons.h"
#include "tests/support/workbook_xml.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

using testing::atRow;
using testing::dataSheet;
using testing::mappingXml;
using testing::ProjectDir;
using testing::workbookXml;
using testing::XmlCell;
using testing::XmlSheet;

constexpr MessageLanguage kEn = MessageLanguage::English;
const std::string kMap = "策划脚本/clientConfig/language.xml";
// Each line names a workbook, relative to 策划脚本/, and one of its worksheets after a colon. Findings
// about the list are located by line number, as in ":2".
const std::string kList = "工具库文件/LuaConfig.txt";
const std::string kItems = "策划脚本/items.xml";
const std::string kSkills = "策划脚本/sub/skills.xml";

std::string table(const std::string& name) { return "工具库文件/client_csv_config/" + name + ".csv"; }

// One finding as the tool prints it: the place, the severity, the message. The place is put
// together by each case, since its form differs: a cell, a row range such as 2:2, a column range
// such as C:C, or a line of the list.
std::string error(const std::string& where, const std::string& message) { return where + ": error: " + message + "\n"; }
std::string warning(const std::string& where, const std::string& message) {
  return where + ": warning: " + message + "\n";
}
// The last line of the text output. Just a count of exactly 1 drops the s, so a clean project ends
// in "0 errors, 0 warnings".
std::string summary(int errors, int warnings) {
  const auto counted = [](int count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
  };
  return counted(errors, "error") + ", " + counted(warnings, "warning") + "\n";
}

// The text with its double quotes escaped as JSON writes them (the messages hold no other escapes).
std::string jsonQuotes(std::string text) {
  // The search goes on two characters further, past the inserted backslash and the quote it
  // escapes. A step of one would find the same quote again and never end.
  for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 2)) text.insert(at, "\\");
  return text;
}

// In the sheets built here the headers stand in row 2 and the data starts in row 4, so the first
// data row is A4, B4 and so on in the expected places.
XmlSheet itemsSheet(const std::vector<std::string>& headers, const std::vector<std::vector<XmlCell>>& data) {
  return dataSheet("道具", headers, data);
}

// Filled by position in the cases below, so the order of the fields matters. The defaults at the
// end let most cases stop after the status.
struct Case {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string out;
  int status = 0;
  std::vector<std::string> args = {"check"};
  bool tableFolder = true;  // whether 工具库文件/client_csv_config/ is there
};

// The smallest project the check accepts. The order of the three files is relied on: cases replace
// the list through files[1] and the workbook through files[2], and the mapping workbook through
// files[0].
std::vector<std::pair<std::string, std::string>> project(std::string items,
                                                         std::vector<testing::MappingRow> mapping = {
                                                             {"道具", "id", "名称", "item"}}) {
  return {{kMap, mappingXml(mapping)}, {kList, "items.xml:道具\n"}, {kItems, std::move(items)}};
}

// Most expected messages come from the same functions the tool uses, so these cases pin the place,
// the order, the arguments and the counts. The wording itself is spelled out in the cases that
// write Chinese text by hand.
std::vector<Case> cases() {
  const std::string itemsOk = workbookXml({itemsSheet({"id", "名称"}, {{{"1001"}, {"木剑"}}, {{"1002"}, {"铁盾"}}})});
  std::vector<Case> all;
  all.push_back({"a sound project", project(itemsOk), summary(0, 0), 0});
  // A case that gives more than the bare command chooses its own language; the loop in the test
  // adds English to the others.
  all.push_back({"the counts in Chinese", project(itemsOk), "0 个错误，0 个警告\n", 0, {"check", "--lang", "zh"}});

  {
    // Two mappings write the one table "item" from different worksheets, so their keys share a
    // space. Key 1001 stands in items.xml at A4 and again in skills.xml at A5; the finding is
    // placed at the later row and points back to the first.
    auto files = project(workbookXml({itemsSheet({"id", "名称"}, {{{"1001"}, {"木剑"}}, {{"1002"}, {"铁盾"}}})}),
                         {{"道具", "id", "名称", "item"}, {"技能", "id", "名称", "item"}});
    files[1].second = "items.xml:道具\nsub/skills.xml:技能\n";
    files.emplace_back(kSkills, workbookXml({dataSheet("技能", {"id", "名称"}, {{{"1003"}, {"火球"}}, {{"1001"}, {"冰箭"}}})}));
    all.push_back({"a key twice in one table, across workbooks", files,
                   error(kSkills + ":技能!A5", duplicateKeyMessage(kEn, "1001", "item", kItems + ":道具!A4")) +
                       summary(1, 0),
                   1});
  }
  {
    // Items holds a, b, a in A4 to A6 and skills holds b, a, a. Two of the six rows are first
    // uses, which leaves four findings. Each points to the first row of its key, not to the repeat
    // just before it: the last a names A4 of items.xml, not A5 of skills.xml.
    auto files = project(workbookXml({itemsSheet({"id", "名称"}, {{{"a"}, {"1"}}, {{"b"}, {"2"}}, {{"a"}, {"3"}}})}),
                         {{"道具", "id", "名称", "item"}, {"技能", "id", "名称", "item"}});
    files[1].second = "items.xml:道具\nsub/skills.xml:技能\n";
    files.emplace_back(kSkills,
                       workbookXml({dataSheet("技能", {"id", "名称"}, {{{"b"}, {"4"}}, {{"a"}, {"5"}}, {{"a"}, {"6"}}})}));
    all.push_back({"keys repeated across workbooks, reported in the order of their rows", files,
                   error(kItems + ":道具!A6", duplicateKeyMessage(kEn, "a", "item", kItems + ":道具!A4")) +
                       error(kSkills + ":技能!A4", duplicateKeyMessage(kEn, "b", "item", kItems + ":道具!A5")) +
                       error(kSkills + ":技能!A5", duplicateKeyMessage(kEn, "a", "item", kItems + ":道具!A4")) +
                       error(kSkills + ":技能!A6", duplicateKeyMessage(kEn, "a", "item", kItems + ":道具!A4")) +
                       summary(4, 0),
                   1});
  }
  // "1881032" and "3196457" share the 40 bits of hash the index keeps for table item: the
  // texts tell them apart, and the repeated one points at its own first row.
  all.push_back({"two keys whose hashes agree, one of them twice",
                 project(workbookXml({itemsSheet({"id", "名称"}, {{{"1881032"}, {"a"}}, {{"3196457"}, {"b"}},
                                                                  {{"3196457"}, {"c"}}})})),
                 error(kItems + ":道具!A6", duplicateKeyMessage(kEn, "3196457", "item", kItems + ":道具!A5")) +
                     summary(1, 0),
                 1});
  // The finding covers the whole header row, 2:2, because the header it looks for is in no cell.
  // It names the mapping's cell D4 as the source of the wanted text and offers B2 as the near
  // match, with the flag that says white space alone differs.
  all.push_back({"a header with a trailing space",
                 project(workbookXml({itemsSheet({"id", "名称 "}, {{{"1001"}, {"木剑"}}})})),
                 error(kItems + ":道具!2:2",
                       headerNotFoundMessage(kEn, HeaderRole::Value, "名称", kMap + ":language!D4", 2,
                                             HeaderHint{"B2", "名称 ", NearMatch{false, true, false, false}})) +
                     summary(1, 0),
                 1});
  // Row 2 is not in the file, so the headers are the second row written but carry number 3, and
  // the data, fourth in the file, carries number 5 where 4 is expected. Both shifts are reported,
  // each at its own row.
  all.push_back({"a blank row above the header",
                 project(workbookXml({XmlSheet{"道具", {{{"标题"}}, atRow(3, {{"id"}, {"名称"}}), {{"string"}}, {{"1"}, {"a"}}}}})),
                 error(kItems + ":道具!3:3", headerRowShiftedMessage(kEn, 3)) +
                     error(kItems + ":道具!5:5", dataRowShiftedMessage(kEn, 5, 4, 4)) + summary(2, 0),
                 1});
  // Read twice, every row would repeat its key. The copy in row 5 is reported instead, with the
  // row it repeats, 4. A warning alone leaves the exit status at 0.
  all.push_back({"a mapping row copied twice: one warning at the copy, no doubled keys",
                 project(workbookXml({itemsSheet({"id", "名称"}, {{{"1001"}, {"木剑"}}, {{"1002"}, {"铁盾"}}})}),
                         {{"道具", "id", "名称", "item"}, {"道具", "id", "名称", "item"}}),
                 warning(kMap + ":language!5:5", mappingRowRepeatedMessage(kEn, 4, "item")) + summary(0, 1), 0});
  // Here the extra row is written, so the headers really are one row lower: both names are found
  // together in row 3 instead of 2. That is told once, in place of a missing header for each name.
  all.push_back({"a row inserted above the headers: one finding, not one per header",
                 project(workbookXml({XmlSheet{"道具", {{{"标题"}}, {{"新插入的行"}}, {{"id"}, {"名称"}}, {{"string"}},
                                                       {{"1"}, {"a"}}}}})),
                 error(kItems + ":道具!3:3", headerRowMovedMessage(kEn, "\"id\", \"名称\"", 3, 2)) + summary(1, 0),
                 1});
  // With row 3 absent, the row numbered 4 is the third one written and takes the place of the type
  // row. The first row read as data is then number 5, which is where the finding stands, with 4 as
  // the expected number.
  all.push_back({"a blank type row: the first data row falls into the unread row",
                 project(workbookXml({XmlSheet{"道具", {{{"标题"}}, {{"id"}, {"名称"}}, atRow(4, {{"1"}, {"a"}}), {{"2"}, {"b"}}}}})),
                 error(kItems + ":道具!5:5", dataRowShiftedMessage(kEn, 5, 4, 4)) + summary(1, 0), 1});
  // One fault per data row, from row 4 to row 8. An empty key beside a value and a comma in a key
  // are errors. White space at a key's edge, a line break in a key and a comma in a value are
  // warnings, so the total is 2 and 3.
  all.push_back({"keys and values that the table cannot hold as they are",
                 project(workbookXml({itemsSheet({"id", "名称"},
                                                 {{{""}, {"无键"}},
                                                  {{"a,b"}, {"v"}},
                                                  {{" k"}, {"v"}},
                                                  {{"k\nl"}, {"v"}},
                                                  {{"k2"}, {"甲,乙"}}})})),
                 error(kItems + ":道具!A4", emptyKeyMessage(kEn, "无键")) +
                     error(kItems + ":道具!A5", keyCommaMessage(kEn, "a,b")) +
                     warning(kItems + ":道具!A6", keyWhiteSpaceMessage(kEn, " k")) +
                     warning(kItems + ":道具!A7", keyLineBreakMessage(kEn, "k\nl")) +
                     warning(kItems + ":道具!B8", valueCommaMessage(kEn, "甲,乙", 1)) + summary(2, 3),
                 1});
  // The order follows the mappings before the rows. The first gives its findings for rows 4 and 5,
  // the second just its missing header, and the third swaps the columns, so B4 is now the key and
  // A4 the value. In row 5 the third mapping has the key "v" and an empty value, which is no
  // finding.
  all.push_back({"the rows and headers of three mappings of one worksheet, mapping by mapping",
                 project(workbookXml({itemsSheet({"id", "名称"}, {{{"a,b"}, {"x,y"}}, {{""}, {"v"}}})}),
                         {{"道具", "id", "名称", "item"}, {"道具", "id", "描述", "desc"}, {"道具", "名称", "id", "rev"}}),
                 error(kItems + ":道具!A4", keyCommaMessage(kEn, "a,b")) +
                     warning(kItems + ":道具!B4", valueCommaMessage(kEn, "x,y", 1)) +
                     error(kItems + ":道具!A5", emptyKeyMessage(kEn, "v")) +
                     error(kItems + ":道具!2:2", headerNotFoundMessage(kEn, HeaderRole::Value, "描述",
                                                                      kMap + ":language!D5", 2, std::nullopt)) +
                     error(kItems + ":道具!B4", keyCommaMessage(kEn, "x,y")) +
                     warning(kItems + ":道具!A4", valueCommaMessage(kEn, "a,b", 1)) + summary(4, 2),
                 1});
  // A comma in a value is counted per column and told at its first cell: column B has three, from
  // B5 on, and column C two, from C4 on. Commas in keys are told cell by cell. What one mapping
  // has told is not repeated by a later one on the same column: A7 appears once though two
  // mappings use id as the key, and column C once though two use it for values.
  all.push_back({"commas in many values: one finding per column, at the first, with how many",
                 project(workbookXml({itemsSheet({"id", "名称", "描述"},
                                                 {{{"1"}, {"a"}, {"x,1"}},
                                                  {{"2"}, {"b,c"}, {"y"}},
                                                  {{"3"}, {"d,e"}, {"z"}},
                                                  {{"4,5"}, {"f,g"}, {"w,2"}}})}),
                         {{"道具", "id", "名称", "item"}, {"道具", "id", "描述", "desc"}, {"道具", "名称", "描述", "rev"}}),
                 warning(kItems + ":道具!B5", valueCommaMessage(kEn, "b,c", 3)) +
                     error(kItems + ":道具!A7", keyCommaMessage(kEn, "4,5")) +
                     warning(kItems + ":道具!C4", valueCommaMessage(kEn, "x,1", 2)) +
                     error(kItems + ":道具!B5", keyCommaMessage(kEn, "b,c")) +
                     error(kItems + ":道具!B6", keyCommaMessage(kEn, "d,e")) +
                     error(kItems + ":道具!B7", keyCommaMessage(kEn, "f,g")) + summary(4, 2),
                 1});
  // The warning stands at the second of the two cells, C2, and names B2 as well. The sheet can
  // still be read, so the status stays 0.
  all.push_back({"a header text twice in the header row",
                 project(workbookXml({itemsSheet({"id", "名称", "名称"}, {{{"1"}, {"a"}}})})),
                 warning(kItems + ":道具!C2", duplicateHeaderMessage(kEn, "名称", "B2", "C2")) + summary(0, 1), 0});
  {
    // The mapping rows start at row 4, with the worksheet in column B and the table name in column
    // E. "../item" leaves the table folder, which is an error. "Item" and "item" differ in case
    // alone, so the later one, E6, gets the warning and names E5. The worksheet in row 7 is in no
    // listed workbook.
    auto files = project(itemsOk, {{"道具", "id", "名称", "../item"}, {"道具", "id", "名称", "Item"},
                                   {"道具", "id", "名称", "item"}, {"商店", "id", "名称", "shop"}});
    all.push_back({"table names and worksheets of the mapping workbook", files,
                   error(kMap + ":language!E4", tableNameOutsideMessage(kEn, "../item")) +
                       warning(kMap + ":language!E6", tableNameClashMessage(kEn, "item", "Item", kMap + ":language!E5")) +
                       warning(kMap + ":language!B7", mappingSheetMissingMessage(kEn, "商店", std::nullopt)) + summary(1, 2),
                   1});
  }
  {
    // Rows 5 to 7 each hold a different kind of name that Windows refuses; "aux.items" counts
    // because a device name stays reserved with an extension after it. "ui/item" in row 8 passes,
    // as its folder exists, while row 9 names a folder that does not.
    auto files = project(itemsOk, {{"道具", "id", "名称", "item"}, {"道具", "id", "名称", "what?"},
                                   {"道具", "id", "名称", "aux.items"}, {"道具", "id", "名称", "shop "},
                                   {"道具", "id", "名称", "ui/item"}, {"道具", "id", "名称", "missing/item"}});
    files.emplace_back(table("ui/old"), "Key,Value\n");  // makes the folder ui/
    const std::string dir = "工具库文件/client_csv_config/";
    all.push_back({"table names Windows cannot use, and a table folder that is not there", files,
                   error(kMap + ":language!E5",
                         tableNameUnusableMessage(kEn, "what?", {WindowsNameFault::Character, "?"})) +
                       error(kMap + ":language!E6",
                             tableNameUnusableMessage(kEn, "aux.items", {WindowsNameFault::DeviceName, "aux.items"})) +
                       error(kMap + ":language!E7",
                             tableNameUnusableMessage(kEn, "shop ", {WindowsNameFault::TrailingDotOrSpace, "shop "})) +
                       error(kMap + ":language!E9", tableFolderMissingMessage(kEn, "missing/item", dir + "missing/")) +
                       warning(table("ui/old"), staleTableMessage(kEn)) + summary(4, 1),
                   1});
  }
  {
    // The cells of row 4 start at column B, so the row holds four cells, none of them in column A.
    // The finding gives that count and the flag for the blank first cell, and covers the whole
    // row.
    XmlSheet mapping{"language", {{{"t"}}, {{"h"}}, {{"t"}}, {{"x", 2}, {"道具"}, {"id"}, {"名称"}}}};
    auto files = project(itemsOk);
    files[0].second = workbookXml({mapping});
    all.push_back({"a short mapping row whose first cell was left blank", files,
                   error(kMap + ":language!4:4", shortMappingRowMessage(kEn, 4, true)) + summary(1, 0), 1});
  }
  {
    // The mappings are taken from the first worksheet, which here holds a single cell of notes.
    // The finding is placed at that worksheet and names the later one, where rows that look like
    // mappings stand.
    auto files = project(itemsOk);
    XmlSheet notes{"说明", {{{"t"}}}};
    const std::string mappingSheet = mappingXml({{"道具", "id", "名称", "item"}});
    XmlSheet mapping{"language", {{{"t"}}, {{"h"}}, {{"t"}}, {{"1"}, {"道具"}, {"id"}, {"名称"}, {"item"}}}};
    files[0].second = workbookXml({notes, mapping});
    all.push_back({"mappings on a worksheet that is not the first", files,
                   error(kMap + ":说明", mappingOnOtherSheetMessage(kEn, "说明", "language")) + summary(1, 0), 1});
  }
  {
    // "item" is written by the mapping, so its file is expected. "old" is written by none and gets
    // the warning. The README is no .csv file and is passed over.
    auto files = project(itemsOk);
    files.emplace_back(table("old"), "Key,Value\nx,y\n");
    files.emplace_back(table("item"), "Key,Value\n");
    files.emplace_back("工具库文件/client_csv_config/README.txt", "not a table");
    all.push_back({"a table that no mapping writes", files,
                   warning(table("old"), staleTableMessage(kEn)) + summary(0, 1), 0});
  }
  {
    auto files = project(itemsOk);
    files[1].second = "items.xml:道具\nitems.xml 道具\nitems.xml:商店\nmissing.xml:道具\n\n";
    all.push_back({"the workbook list", files,
                   warning(kList + ":2", listLineMalformedMessage(kEn, "items.xml 道具")) +
                       warning(kList + ":3", listSheetMissingMessage(kEn, kItems, "商店", std::nullopt)) +
                       error(kList + ":4", workbookUnreadableMessage(
                                               kEn, "open 策划脚本/missing.xml: No such file or directory")) +
                       summary(1, 2),
                   1});
  }
  {
    // Names typed with a trailing blank, a full-width letter, another case or a CRLF line end:
    // each points at the worksheet it was meant to be.
    auto files = project(workbookXml({itemsSheet({"id", "名称"}, {{{"1001"}, {"木剑"}}}),
                                      dataSheet("Skill　A", {"id", "名称"}, {{{"2001"}, {"火球"}}})}),
                         {{"道具", "id", "名称", "item"}, {"skill a", "id", "名称", "skill"},
                          {"技能", "id", "名称", "shop"}});
    files[1].second = "items.xml:道具\r\nitems.xml:skill a\r\nitems.xml:道具 \r\nitems.xml\xEF\xBC\x9A商店\r\n"
                      "items.xml:ＳＫＩＬＬ A\r\nskills.xml:技能 \r\n";
    NearMatch spaceOnly{false, true, false, false};
    NearMatch caseAndWidth{true, false, false, true};
    all.push_back({"worksheet names nearly right, and a full-width colon", files,
                   warning(kList + ":4", listLineFullWidthColonMessage(kEn, "items.xml：商店")) +
                       warning(kList + ":3", listSheetUnmappedMessage(kEn, "道具 ", SheetHint{"道具", spaceOnly})) +
                       warning(kList + ":5", listSheetUnmappedMessage(kEn, "ＳＫＩＬＬ A",
                                                                      SheetHint{"skill a", caseAndWidth})) +
                       warning(kList + ":6", listSheetUnmappedMessage(kEn, "技能 ", SheetHint{"技能", spaceOnly})) +
                       warning(kList + ":2", listSheetMissingMessage(kEn, kItems, "skill a",
                                                                     SheetHint{"Skill　A", caseAndWidth})) +
                       warning(kMap + ":language!B5",
                               mappingSheetMissingMessage(kEn, "skill a", SheetHint{"Skill　A", caseAndWidth})) +
                       warning(kMap + ":language!B6", mappingSheetMissingMessage(kEn, "技能", std::nullopt)) +
                       summary(0, 7),
                   0});
  }
  {
    // Cut in the middle of a character of cell B5, as a read during a save may find it.
    std::string cut = itemsOk;
    // One byte past the start of 铁, which takes three in UTF-8, so the file ends inside a
    // character and not merely inside a tag.
    cut.resize(cut.find("铁盾") + 1);
    // The message gives the line where the file ends: the line breaks in what is left, plus one.
    const auto line = static_cast<std::int64_t>(std::count(cut.begin(), cut.end(), '\n') + 1);
    all.push_back({"a workbook cut short, as while it is saved", project(cut),
                   error(kItems, decodeCutShortMessage(kEn, line)) + summary(1, 0), 1});
  }
  {
    // A file inside makes items.xml a folder.
    auto files = project("");
    files[2].first = kItems + "/inside.xml";
    all.push_back({"a workbook that is a folder", files,
                   error(kList + ":1", workbookUnreadableMessage(kEn, "read " + kItems + ": not a regular file (a pipe, "
                                                                      "device or folder)")) +
                       summary(1, 0),
                   1});
  }
  {
    // The system's reasons in the designer's language: a missing workbook, and one that is a folder.
    auto files = project("");
    // Both entries must fail for different reasons, and the status and total must count both. The
    // texts are written out here rather than taken from the message functions, so a reason left in
    // English would show.
    files[1].second = "items.xml:道具\nmissing.xml:道具\n";
    files[2].first = kItems + "/inside.xml";
    all.push_back({"workbooks that cannot be read, in Chinese", files,
                   error(kList + ":1", "无法读取该工作簿：读取 " + kItems +
                                           "：不是普通文件（而是管道、设备或文件夹）；请确认文件存在，并在占用它的程序中关闭它") +
                       error(kList + ":2", "无法读取该工作簿：打开 策划脚本/missing.xml：找不到该文件或文件夹；"
                                           "请确认文件存在，并在占用它的程序中关闭它") +
                       "2 个错误，0 个警告\n",
                   1, {"check", "--lang", "zh"}});
  }
  // The first four bytes are the signature of a zip entry, and they decide the format: the file is
  // still named items.xml, but the message is the one for .xlsx. The name in the list makes no
  // difference.
  all.push_back({"a workbook whose bytes are a broken zip archive: read as .xlsx",
                 project(std::string("PK\x03\x04", 4) + "rest of a zip"),
                 error(kItems, xlsxDecodeFailedMessage(kEn, "the zip archive has no end record (the file is cut short "
                                                            "or damaged)", false)) +
                     summary(1, 0),
                 1});
  {
    // Decode failures in Chinese, wholly: the reason too, and "here" only where there is one (a cell).
    std::string badCell = itemsOk;
    // Puts a control character that XML forbids in front of the text of B5. This failure has a
    // cell to point to, unlike the three other files of this case, which are reported as whole
    // files.
    badCell.insert(badCell.find("铁盾"), "\x01");
    auto files = project(badCell, {{"道具", "id", "名称", "item"}, {"技能", "id", "名称", "item"}});
    // The list order is items, empty, names, broken, while the findings are expected by path:
    // broken, empty, items, names.
    files[1].second = "items.xml:道具\nempty.xml:技能\nnames.txt:技能\nbroken.xlsx:技能\n";
    files.emplace_back("策划脚本/empty.xml", "");
    files.emplace_back("策划脚本/names.txt", "id,名称\n1001,木剑\n");
    files.emplace_back("策划脚本/broken.xlsx", std::string("PK\x03\x04", 4) + "rest of a zip");
    all.push_back({"decode failures in Chinese", files,
                   error("策划脚本/broken.xlsx",
                         ".xlsx 工作簿无法解码：zip 压缩包没有结束记录（文件被截断或已损坏）；其中的内容都不会被导出；"
                         "请在 Excel 中打开它，另存为\"Excel 工作簿 (.xlsx)\"或\"XML 电子表格 2003\"") +
                       error("策划脚本/empty.xml",
                             "该文件是空的，可能还在保存中；其中的内容都不会被导出；请重新保存该工作簿，然后再运行一次") +
                       error(kItems + ":道具!B5", forbiddenCharacterMessage(MessageLanguage::Chinese, 0x01, "B5")) +
                       error("策划脚本/names.txt",
                             "该文件是纯文本（是 CSV 文件？），不是工作簿；请在 Excel 中打开它，另存为 .xlsx") +
                       "4 个错误，0 个警告\n",
                   1, {"check", "--lang", "zh"}});
  }
  // The length is given because these are raw bytes, not text: the signature of the compound file
  // format that .xls uses. The name ends in .xml, so the bytes again decide.
  all.push_back({"a workbook that is an .xls", project(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)),
                 error(kItems, notSpreadsheetMessage(kEn, FileFormat{FileKind::OleCompoundFile, ""})) + summary(1, 0),
                 1});
  // The encoding is read from the XML declaration and named in the message; nothing after it is
  // decoded.
  all.push_back({"a workbook in GB2312",
                 project("<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<Workbook/>"),
                 error(kItems, notSpreadsheetMessage(kEn, FileFormat{FileKind::OtherEncoding, "gb2312"})) + summary(1, 0),
                 1});
  {
    // What Excel shows otherwise than the table gets: formats, formula errors, hidden rows and
    // columns, a key under a merged cell; as Excel saves them.
    const std::string looks = R"(<?xml version="1.0"?>
<?mso-application progid="Excel.Sheet"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Styles>
  <Style ss:ID="Default" ss:Name="Normal"><Alignment ss:Vertical="Bottom"/></Style>
  <Style ss:ID="s62"><NumberFormat ss:Format="0%"/></Style>
  <Style ss:ID="s63"><NumberFormat ss:Format="00000"/></Style>
  <Style ss:ID="s64"><NumberFormat ss:Format="#,##0"/></Style>
  <Style ss:ID="s65"><NumberFormat ss:Format="Short Date"/></Style>
  <Style ss:ID="s66" ss:Parent="s62"><Font ss:Bold="1"/></Style>
  <Style ss:ID="s67"><NumberFormat ss:Format="# ?/?"/></Style>
  <Style ss:ID="s68"><NumberFormat ss:Format="0.00"/></Style>
 </Styles>
 <Worksheet ss:Name="道具">
  <Table>
   <Column ss:Width="60"/>
   <Column ss:Width="80"/>
   <Column ss:Hidden="1" ss:Span="1"/>
   <Row><Cell><Data ss:Type="String">标题</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">id</Data></Cell><Cell><Data ss:Type="String">名称</Data></Cell><Cell><Data ss:Type="String">备注</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">string</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">1001</Data></Cell><Cell ss:StyleID="s62"><Data ss:Type="Number">0.5</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">1002</Data></Cell><Cell ss:StyleID="s66"><Data ss:Type="Number">0.25</Data></Cell></Row>
   <Row><Cell ss:StyleID="s63"><Data ss:Type="Number">123</Data></Cell><Cell><Data ss:Type="String">铁盾</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">1004</Data></Cell><Cell ss:StyleID="s64"><Data ss:Type="Number">1234567</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">1005</Data></Cell><Cell ss:StyleID="s65"><Data ss:Type="DateTime">2026-01-02T00:00:00.000</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">1006</Data></Cell><Cell ss:StyleID="s65"><Data ss:Type="Number">46024</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">1007</Data></Cell><Cell ss:Formula="=#REF!"><Data ss:Type="Error">#REF!</Data></Cell></Row>
   <Row ss:Hidden="1"><Cell><Data ss:Type="String">1008</Data></Cell><Cell><Data ss:Type="String">旧</Data></Cell></Row>
   <Row ss:Hidden="1"><Cell><Data ss:Type="String">1009</Data></Cell><Cell><Data ss:Type="String">旧二</Data></Cell></Row>
   <Row><Cell ss:MergeDown="1"><Data ss:Type="String">1010</Data></Cell><Cell><Data ss:Type="String">甲</Data></Cell></Row>
   <Row><Cell ss:Index="2"><Data ss:Type="String">乙</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">1012</Data></Cell><Cell ss:StyleID="s67"><Data ss:Type="Number">0.5</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">1013</Data></Cell><Cell ss:StyleID="s68"><Data ss:Type="Number">2.5</Data></Cell></Row>
   <Row ss:Hidden="1"/>
  </Table>
 </Worksheet>
</Workbook>
)";
    // Rows 4 to 17 each try one case. B5 has style s66, which has no format of its own and takes
    // the percent format from its parent s62, so the percent finding at B4 counts 2. The date
    // finding at B8 also counts 2: a DateTime cell and the plain number below it with a date
    // format. The hidden column entry spans C and D, and the header 备注 in C falls under it.
    const std::string at = kItems + ":道具!";
    // Number formats are told once per kind and column, at the first cell, with a count, and
    // hidden rows once per run: 11 and 12 together. Two cells must stay silent: 2.5 shown with two
    // decimals in B16, and the hidden row 17, which is empty. A14 lies under the merge from A13,
    // so its key is empty in the file though Excel shows 1010 beside 乙. The errors are A14 and
    // B10; the other seven are warnings.
    all.push_back(
        {"cells Excel shows otherwise", project(looks, {{"道具", "id", "名称", "item"}, {"道具", "id", "备注", "note"}}),
         error(at + "A14", keyMergedMessage(kEn, "A13", "乙")) +
             warning(at + "C:C", hiddenColumnMessage(kEn, HeaderRole::Value, "备注")) +
             error(at + "B10", cellErrorMessage(kEn, "#REF!")) +
             warning(at + "A6", numberShownOtherwiseMessage(kEn, NumberLook::LeadingZeros, "00123", "123", 1)) +
             warning(at + "B4", numberShownOtherwiseMessage(kEn, NumberLook::Percent, "50%", "0.5", 2)) +
             warning(at + "B15", numberShownOtherwiseMessage(kEn, NumberLook::Fraction, "", "0.5", 1)) +
             warning(at + "B8", numberShownOtherwiseMessage(kEn, NumberLook::Date, "", "2026-01-02T00:00:00.000", 2)) +
             warning(at + "B7", numberShownOtherwiseMessage(kEn, NumberLook::Thousands, "1,234,567", "1234567", 1)) +
             warning(at + "11:11", hiddenRowsMessage(kEn, 11, 12, 2)) + summary(2, 7),
         1});
  }
  {
    // The same kinds of cell in an .xlsx workbook.
    const std::string styles =
        "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/></cellXfs>";
    // Cells of type "s" hold an index into the shared texts given below, from 0 for the title to 6
    // for 乙. B4 uses the second cell format, whose number format 9 is the built-in percent, so
    // 0.25 shows as 25%. Row 5 is hidden and also holds a formula error, and both must be told.
    const std::string rows =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>3</v></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>4</v></c><c r=\"B4\" s=\"1\"><v>0.25</v></c></row>"
        "<row r=\"5\" hidden=\"1\"><c r=\"A5\" t=\"s\"><v>5</v></c><c r=\"B5\" t=\"e\"><f>#REF!</f><v>#REF!</v></c></row>"
        "<row r=\"6\"><c r=\"B6\" t=\"s\"><v>6</v></c></row>";
    testkit::XlsxSheet sheet{"道具", rows};
    // The merge list belongs after the rows in the sheet's XML. It covers A5 and A6, so row 6 has
    // a value and no key cell of its own.
    sheet.after = "<mergeCells count=\"1\"><mergeCell ref=\"A5:A6\"/></mergeCells>";
    const std::string xlsx = testkit::zipArchive(
        testkit::xlsxItems({sheet}, {"<t>标题</t>", "<t>id</t>", "<t>名称</t>", "<t>string</t>", "<t>1001</t>",
                                     "<t>1002</t>", "<t>乙</t>"},
                           styles));
    // The default workbook is not wanted here, so the list and the third file are both replaced.
    // Changing one alone would leave the list naming a workbook that is not there.
    auto files = project("");
    files[1].second = "items.xlsx:道具\n";
    files[2] = {"策划脚本/items.xlsx", xlsx};
    const std::string at = "策划脚本/items.xlsx:道具!";
    all.push_back({"cells Excel shows otherwise, in an .xlsx workbook", files,
                   error(at + "A6", keyMergedMessage(kEn, "A5", "乙")) + error(at + "B5", cellErrorMessage(kEn, "#REF!")) +
                       warning(at + "B4", numberShownOtherwiseMessage(kEn, NumberLook::Percent, "25%", "0.25", 1)) +
                       warning(at + "5:5", hiddenRowsMessage(kEn, 5, 5, 1)) + summary(2, 2),
                   1});
  }
  // Each finding is one object with its place split into file, sheet, row, column and cell, and
  // the counts follow as a last object. The message quotes the key, so its quotes have to be
  // escaped before it can be compared.
  all.push_back({"JSON Lines", project(workbookXml({itemsSheet({"id", "名称"}, {{{"a,b"}, {"v"}}})})),
                 "{\"severity\":\"error\",\"code\":\"key-comma\",\"message\":\"" + jsonQuotes(keyCommaMessage(kEn, "a,b")) +
                     "\",\"file\":\"策划脚本/items.xml\",\"sheet\":\"道具\",\"row\":4,\"column\":\"A\",\"cell\":\"A4\"}\n"
                     "{\"errors\":1,\"warnings\":0}\n",
                 1, {"check", "--json", "--lang", "en"}});
  {
    // Every table would fail: one finding for the folder, none for the sub-folders in it.
    all.push_back({"no table folder",
                   project(itemsOk, {{"道具", "id", "名称", "item"}, {"道具", "id", "名称", "ui/item"}}),
                   error("工具库文件/client_csv_config/", tablesFolderMissingMessage(kEn)) + summary(1, 0), 1,
                   {"check"}, false});
  }
  return all;
}

TEST(CheckEndToEnd, FindingsLocatedInOrder) {
  // Each case gets a project folder of its own, so no file of one case can appear as a stale table
  // or a missing workbook in the next.
  for (const Case& c : cases()) {
    ProjectDir dir;
    testing::makeProjectTrees(dir);
    // Has to come after the trees are made and before the files are written: the folder is still
    // empty then, and this call removes no folder that has something in it.
    if (!c.tableFolder) std::filesystem::remove(dir.at("工具库文件/client_csv_config"));
    for (const auto& [path, bytes] : c.files) dir.write(path, bytes);
    std::vector<std::string> args = c.args;
    // The language is fixed for cases that give just the command; otherwise the output would
    // depend on the machine's settings.
    if (args.size() == 1) args.insert(args.end(), {"--lang", "en"});
    const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), args);
    // A tool that did not run makes the comparisons below meaningless, so this ends the whole
    // test, while a wrong output below is recorded and the next case still runs.
    ASSERT_TRUE(run.failure.empty()) << c.name << ": " << run.failure;
    // Reasons that come from the system are worded differently on each platform. They are brought
    // to the POSIX wording, such as "No such file or directory", which the cases expect.
    EXPECT_EQ(testing::withPosixReasons(run.out), c.out) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(run.exitStatus, c.status) << c.name;
  }
}

// The check reads what the run reads and writes nothing: no table begun, none changed.
TEST(CheckEndToEnd, WritesNothing) {
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  // Two mappings for two situations: "item" already has a file with another content, and "other"
  // has none. An export would change the first and create the second.
  for (const auto& [path, bytes] : project(workbookXml({itemsSheet({"id", "名称"}, {{{"1"}, {"a"}}})}),
                                           {{"道具", "id", "名称", "item"}, {"道具", "id", "名称", "other"}})) {
    dir.write(path, bytes);
  }
  // The old row shares nothing with the workbook's row 1,a, so a rewrite of this file could not go
  // unnoticed.
  dir.write(table("item"), "Key,Value\nold,text\n");
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {"check"});
  // Status 0 shows that the check went through without an error; had it stopped early, the
  // untouched files would prove nothing.
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(dir.read(table("item")), "Key,Value\nold,text\n");
  EXPECT_FALSE(dir.exists(table("other")));
}

}  // namespace
}  // namespace langexport
