// `langexport check` on what designers' habits with .xlsx hide: a twin in the other format
// beside a workbook, formulas without a stored result, mappings that export nothing, and
// texts unlike what Excel shows. Each situation in both formats where both apply, each
// finding asserted in both languages.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "check/finding_kinds.h"
#include "check/messages.h"
#include "check/workbook_twins.h"
#include "platform/files.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/system_reasons.h"
#include "tests/support/workbook_xml.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

using testing::dataSheet;
using testing::mappingXml;
using testing::ProjectDir;
using testing::workbookXml;
using testing::XmlCell;
using testing::XmlRow;
using testing::XmlSheet;

using Files = std::vector<std::pair<std::string, std::string>>;

// These paths are relative to the project root and appear unchanged in the expected findings, so
// the fixtures and the expected output share them.
const std::string kMap = "策划脚本/clientConfig/language.xml";
const std::string kMapXlsx = "策划脚本/clientConfig/language.xlsx";
const std::string kList = "工具库文件/LuaConfig.txt";
const std::string kItems = "策划脚本/items.xml";
const std::string kItemsXlsx = "策划脚本/items.xlsx";

// Path of the CSV a mapping exports to. Writing a file here before the run makes a table count as
// already exported, which turns a missing worksheet from a warning into an error.
std::string table(const std::string& name) { return "工具库文件/client_csv_config/" + name + ".csv"; }

std::string error(const std::string& where, const std::string& message) { return where + ": error: " + message + "\n"; }
std::string warning(const std::string& where, const std::string& message) {
  return where + ": warning: " + message + "\n";
}
// Expected last line of a check. English takes the singular for exactly one, so 0 and 2 give "0
// errors" and "2 warnings" but 1 gives "1 error"; the Chinese text has one form for all counts.
std::string summary(MessageLanguage language, int errors, int warnings) {
  if (language == MessageLanguage::Chinese) {
    return std::to_string(errors) + " 个错误，" + std::to_string(warnings) + " 个警告\n";
  }
  const auto counted = [](int count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
  };
  return counted(errors, "error") + ", " + counted(warnings, "warning") + "\n";
}

// An .xlsx cell: markup written as given when it starts with "<c", else an inline string.
std::string xlsxCell(const std::string& cell, std::size_t column, std::size_t row) {
  // Raw markup passes through untouched, so it must carry its own `r` reference that agrees with
  // where it stands in the rows. A plain text that begins with "<c" can't be written through this
  // helper.
  if (cell.starts_with("<c")) return cell;
  // One letter is enough for the fixtures: column 0 is A and column 25 is Z, and a larger column
  // would give a wrong reference. Row is one-based here.
  const std::string ref = std::string(1, static_cast<char>('A' + column)) + std::to_string(row);
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + testkit::xmlEscape(cell) + "</t></is></c>";
}

// A data worksheet as dataSheet lays it out (title, headers, type row, data), zipped.
testkit::XlsxSheet xlsxSheet(const std::string& name, const std::vector<std::string>& headers,
                             const std::vector<std::vector<std::string>>& data) {
  // The three lead rows put the first data row at worksheet row 4. The second cell of data[0] is
  // therefore B4, and that of data[1] is B5, which is how the places in the expected findings are
  // reached.
  std::vector<std::vector<std::string>> rows = {{"标题"}, headers, {"string"}};
  rows.insert(rows.end(), data.begin(), data.end());
  std::string xml;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    xml += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) xml += xlsxCell(rows[r][c], c, r + 1);
    xml += "</row>";
  }
  return testkit::XlsxSheet{name, xml};
}

// The empty middle argument is the list of shared strings. Cells made by xlsxCell hold their text
// inline and need none; a case that wants shared strings calls xlsxItems itself.
std::string xlsxOf(const std::vector<testkit::XlsxSheet>& sheets, const std::string& styles = "") {
  return testkit::zipArchive(testkit::xlsxItems(sheets, {}, styles));
}

// The mapping workbook as .xlsx, rows as mappingXml writes them.
std::string mappingXlsx(const std::vector<testing::MappingRow>& rows) {
  // The id column takes a constant "1", which moves the worksheet name to column B. Findings about
  // a mapping's worksheet therefore point at B4 for the first mapping and B5 for the second.
  std::vector<std::vector<std::string>> data;
  for (const testing::MappingRow& row : rows) data.push_back({"1", row.sheet, row.keyHeader, row.valueHeader, row.tableName});
  testkit::XlsxSheet sheet = xlsxSheet("language", {"id", "sheet", "key", "value", "file"}, data);
  return xlsxOf({sheet});
}

// The same two items for both formats, so a twin differs from the listed workbook in its format
// and its time but not in its content.
const std::vector<std::vector<XmlCell>> kItemRows = {{{"1001"}, {"木剑"}}, {{"1002"}, {"铁盾"}}};
const std::vector<std::vector<std::string>> kItemRowsXlsx = {{"1001", "木剑"}, {"1002", "铁盾"}};

std::string itemsXml() { return workbookXml({dataSheet("道具", {"id", "名称"}, kItemRows)}); }
std::string itemsXlsx() { return xlsxOf({xlsxSheet("道具", {"id", "名称"}, kItemRowsXlsx)}); }

// Builds the smallest project that checks without findings: one mapping, one list line and one
// workbook. The order is relied on below, where cases replace the mapping through index 0, the
// list through index 1 and the workbook's bytes through index 2.
Files project(const std::string& listed, std::string items) {
  // The list names workbooks relative to 策划脚本/, so the prefix is cut by its byte length:
  // "策划脚本/items.xml" becomes "items.xml:道具". `listed` must start with that folder, since the cut
  // doesn't compare the text.
  return {{kMap, mappingXml({{"道具", "id", "名称", "item"}})},
          {kList, listed.substr(std::string("策划脚本/").size()) + ":道具\n"},
          {listed, std::move(items)}};
}

// Sets a file's last write `secondsAgo` before now and gives it as the tool reads it.
std::int64_t agedBy(const ProjectDir& dir, const std::string& path, int secondsAgo) {
  // The age is taken from the file clock, the clock that last_write_time expects, so no conversion
  // between clocks is needed to set it.
  const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo);
  std::filesystem::last_write_time(dir.at(path), when);
  // The time is read back through lastWriteTime instead of being computed from `when`, so the
  // minute shown in the expected message comes from the same function and rounding as the value
  // stored on disk.
  std::int64_t seconds = 0;
  EXPECT_TRUE(lastWriteTime(dir.at(path).string(), seconds).ok()) << path;
  return seconds;
}

// One project and what a check of it should print. `out` is a function rather than a text because
// twin messages contain file times, known only after the files exist, and because it also sets
// those times.
struct Case {
  const char* name;
  Files files;
  // Run after the files are written; gives the expected standard output in a language.
  std::function<std::string(const ProjectDir&, MessageLanguage)> out;
  // Expected exit status. Warnings alone leave it at 0; the cases that expect an error set it to
  // 1.
  int status = 0;
};

// Builds the case list. Each block has its own scope, so names such as `files` and `xml` can be
// reused, and the lambdas that capture nothing stay valid after this function returns.
std::vector<Case> cases() {
  std::vector<Case> all;
  {
    Files files = project(kItems, itemsXml());
    files.emplace_back(kItemsXlsx, itemsXlsx());
    all.push_back({"a twin saved as .xlsx beside the listed .xml, newer", files,
                   [](const ProjectDir& dir, MessageLanguage l) {
                     // Both ages are set before the tool runs: two hours for the listed file and
                     // one minute for the twin, far enough apart to be TwinNewer. The warning goes
                     // to the list line that names the workbook being read.
                     const std::int64_t read = agedBy(dir, kItems, 7200);
                     const std::int64_t twin = agedBy(dir, kItemsXlsx, 60);
                     return warning(kList + ":1", workbookTwinMessage(l, kItems, kItemsXlsx, false, TwinAge::TwinNewer,
                                                                      localMinuteText(read), localMinuteText(twin))) +
                            summary(l, 0, 1);
                   }});
  }
  {
    Files files = project(kItemsXlsx, itemsXlsx());
    files.emplace_back(kItems, itemsXml());
    all.push_back({"the XML twin of a listed .xlsx, saved at one time", files,
                   [](const ProjectDir& dir, MessageLanguage l) {
                     const std::int64_t read = agedBy(dir, kItemsXlsx, 600);
                     // The twin is one second younger than the listed file, and this still counts
                     // as Alike: files saved together rarely carry exactly equal times.
                     const std::int64_t twin = agedBy(dir, kItems, 599);
                     return warning(kList + ":1", workbookTwinMessage(l, kItemsXlsx, kItems, false, TwinAge::Alike,
                                                                      localMinuteText(read), localMinuteText(twin))) +
                            summary(l, 0, 1);
                   }});
  }
  {
    Files files = project(kItems, itemsXml());
    // XML Spreadsheet bytes under an .xlsx name. A twin is recognised by what the file holds and
    // not by its extension, so no warning is expected.
    files.emplace_back(kItemsXlsx, itemsXml());
    all.push_back({"a .xlsx that is XML inside is no twin", files,
                   [](const ProjectDir&, MessageLanguage l) { return summary(l, 0, 0); }});
  }
  {
    Files files = project(kItems, itemsXml());
    files.emplace_back("策划脚本/items.xlsm", itemsXlsx());
    all.push_back({"a .xlsm twin, the listed one newer", files,
                   [](const ProjectDir& dir, MessageLanguage l) {
                     // The reverse of the first case: the file being read is a minute old and the
                     // twin a day old, so the message takes its ReadNewer form. The warning itself
                     // stays.
                     const std::int64_t read = agedBy(dir, kItems, 60);
                     const std::int64_t twin = agedBy(dir, "策划脚本/items.xlsm", 86400);
                     return warning(kList + ":1", workbookTwinMessage(l, kItems, "策划脚本/items.xlsm", false,
                                                                      TwinAge::ReadNewer, localMinuteText(read),
                                                                      localMinuteText(twin))) +
                            summary(l, 0, 1);
                   }});
  }
  {
    Files files = project(kItems, itemsXml());
    // The .xlsx maps a second worksheet, 技能, that the .xml doesn't. No finding mentions 技能, which
    // shows that the .xml is the one read while the newer .xlsx is ignored.
    files.emplace_back(kMapXlsx, mappingXlsx({{"道具", "id", "名称", "item"}, {"技能", "id", "名称", "skill"}}));
    all.push_back({"an old language.xml shadows the new language.xlsx", files,
                   [](const ProjectDir& dir, MessageLanguage l) {
                     const std::int64_t read = agedBy(dir, kMap, 86400 * 3);
                     const std::int64_t twin = agedBy(dir, kMapXlsx, 30);
                     // For the mapping workbook the flag is true and the place is the file itself,
                     // without a line, because no list line names it.
                     return warning(kMap, workbookTwinMessage(l, kMap, kMapXlsx, true, TwinAge::TwinNewer,
                                                             localMinuteText(read), localMinuteText(twin))) +
                            summary(l, 0, 1);
                   }});
  }
  {
    // A new first worksheet in the mapping workbook: only it is read, and nothing is exported.
    testkit::XlsxSheet notes = xlsxSheet("说明", {"这是映射表"}, {});
    // The real mapping sits on the second worksheet, behind the notes. The error names both
    // worksheets, so the reader learns which one was read and which one looks like the mapping.
    std::string mapping = testkit::zipArchive(testkit::xlsxItems(
        {notes, xlsxSheet("language", {"id", "sheet", "key", "value", "file"}, {{"1", "道具", "id", "名称", "item"}})}));
    Files files = project(kItems, itemsXml());
    // Replaces the whole entry, path included, so no language.xml remains. Left in place, it would
    // be read instead and this case would turn into a twin case.
    files[0] = {kMapXlsx, std::move(mapping)};
    all.push_back({"a new first worksheet in language.xlsx", files,
                   [](const ProjectDir&, MessageLanguage l) {
                     return error(kMapXlsx + ":说明", mappingOnOtherSheetMessage(l, "说明", "language")) +
                            summary(l, 1, 0);
                   },
                   1});
  }
  {
    // The data worksheet renamed: its table stays frozen at its old text; a mapping whose
    // table was never written is a worksheet still to come.
    Files files = project(kItems, workbookXml({dataSheet("道具表", {"id", "名称"}, kItemRows)}));
    // Two mappings whose worksheets are both absent from the workbook, which holds 道具表. They must
    // give different severities, and the next line makes the difference.
    files[0].second = mappingXml({{"道具", "id", "名称", "item"}, {"技能", "id", "名称", "skill"}});
    // item.csv exists, so its mapping once worked and the table would now keep stale text: an
    // error at B4. There is no skill.csv, so 技能 at B5 is a warning. With the list line's own
    // warning that makes 1 error and 2 warnings.
    files.emplace_back(table("item"), "Key,Value\n1001,木剑\n");
    all.push_back({"a renamed data worksheet, and one still to come", files,
                   [](const ProjectDir&, MessageLanguage l) {
                     return warning(kList + ":1", listSheetMissingMessage(l, kItems, "道具", std::nullopt)) +
                            error(kMap + ":language!B4",
                                  mappingSheetGoneMessage(l, "道具", "item", table("item"), std::nullopt)) +
                            warning(kMap + ":language!B5", mappingSheetMissingMessage(l, "技能", std::nullopt)) +
                            summary(l, 1, 2);
                   },
                   1});
  }
  {
    // A trailing space in the list's worksheet name: said at the line, with the mapped name.
    Files files = project(kItems, itemsXml());
    // The space before the line break is part of the worksheet name, so "道具 " matches neither the
    // mapping nor the workbook's 道具.
    files[1].second = "items.xml:道具 \n";
    all.push_back({"a list line whose worksheet differs from the mapped one by a space", files,
                   [](const ProjectDir&, MessageLanguage l) {
                     // The hint carries the mapped name and marks the space as the difference. The
                     // second warning follows from the first: 道具 is mapped but no list line
                     // supplies it, and as no item.csv was written it stays a warning.
                     return warning(kList + ":1",
                                    listSheetUnmappedMessage(l, "道具 ", SheetHint{"道具", NearMatch{false, true, false, false}})) +
                            warning(kMap + ":language!B4", mappingSheetMissingMessage(l, "道具", std::nullopt)) +
                            summary(l, 0, 2);
                   }});
  }
  {
    // Formulas a script wrote without their results; an empty stored result is none.
    const auto formula = [](const std::string& f) { return XmlCell{"", 0, testkit::DataType::None, 0, "", f}; };
    // A String cell with empty text: the formula was calculated and its result is the empty
    // string. That differs from DataType::None, which has no stored result, so B5 gets no finding.
    XmlCell emptyResult{"", 0, testkit::DataType::String, 0, "", "=\"\""};
    // The three data rows are 4, 5 and 6. B4 and B6 lack a result and are reported; B5 between
    // them is the empty result and stays silent.
    Files xml = project(kItems, workbookXml({dataSheet("道具", {"id", "名称"},
                                                       {{{"1001"}, formula("=\"木\"&\"剑\"")},
                                                        {{"1002"}, emptyResult},
                                                        {{"1003"}, formula("=VLOOKUP(A6,Sheet2!A:B,2,0)")}})}));
    all.push_back({"formulas without a stored result", xml,
                   [](const ProjectDir&, MessageLanguage l) {
                     return error(kItems + ":道具!B4", formulaWithoutResultMessage(l)) +
                            error(kItems + ":道具!B6", formulaWithoutResultMessage(l)) + summary(l, 2, 0);
                   },
                   1});
    // What counts is whether a <v> element is present, not whether it holds text. B5 with <v></v>
    // and B7 with <v/> pass, while B4, B6 and A8 have no <v> and are reported. B6 also covers a
    // shared formula whose <f> is empty, and A8 covers the key column.
    Files xlsx = project(kItemsXlsx, xlsxOf({xlsxSheet("道具", {"id", "名称"},
                                                       {{"1001", "<c r=\"B4\" t=\"str\"><f>\"木\"&amp;\"剑\"</f></c>"},
                                                        {"1002", "<c r=\"B5\" t=\"str\"><f>\"\"</f><v></v></c>"},
                                                        {"1003", "<c r=\"B6\"><f t=\"shared\" si=\"0\"/></c>"},
                                                        {"1004", "<c r=\"B7\" t=\"str\"><f>HYPERLINK(\"x\")</f><v/></c>"},
                                                        {"<c r=\"A8\"><f>1+1</f></c>"}})}));
    all.push_back({"formulas without a stored result, in an .xlsx", xlsx,
                   [](const ProjectDir&, MessageLanguage l) {
                     return error(kItemsXlsx + ":道具!B4", formulaWithoutResultMessage(l)) +
                            error(kItemsXlsx + ":道具!B6", formulaWithoutResultMessage(l)) +
                            error(kItemsXlsx + ":道具!A8", formulaWithoutResultMessage(l)) + summary(l, 3, 0);
                   },
                   1});
  }
  {
    // Texts unlike what Excel shows: long ids, a sum's binary digits, TRUE, Alt+Enter between words.
    const auto number = [](const std::string& text) { return XmlCell{text, 0, testkit::DataType::Number}; };
    // Booleans are stored as 1 or 0 in both formats while Excel shows TRUE or FALSE; rows 7 and 12
    // test one of each.
    const auto boolean = [](const std::string& text) { return XmlCell{text, 0, testkit::DataType::Boolean}; };
    // Rows 4 to 13, some of them there to stay silent: the Chinese break in row 9, the space
    // before the break in row 10 and the plain 0.1 in row 11. This list and the .xlsx list below
    // must stay in step, because one expectation serves both.
    Files xml = project(kItems, workbookXml({dataSheet("道具", {"id", "名称"},
                                                       {{number("12345678901234567"), {"木剑"}},
                                                        {number("1E+20"), {"铁盾"}},
                                                        {{"1001"}, number("0.30000000000000004")},
                                                        {{"1002"}, boolean("1")},
                                                        {{"1003"}, {"Young one\nyou have"}},
                                                        {{"1004"}, {"第一行\n第二行"}},
                                                        {{"1005"}, {"Hello \nworld"}},
                                                        {{"1006"}, number("0.1")},
                                                        {{"1007"}, boolean("0")},
                                                        {{"1008"}, {"HP+5\nAttack"}}})}));
    const auto found = [](const std::string& file) {
      // `file` is captured by value, since this lambda is stored in a Case and runs long after
      // `found` has returned.
      return [file](const ProjectDir&, MessageLanguage l) {
        // One line per kind, placed at its first cell, with the number of cells last: B8 stands
        // for B8 and B13, A4 for A4 and A5, B7 for B7 and B12, and B6 for itself. Seven cells thus
        // give 4 warnings. The lines aren't in cell order, and the comparison is exact, so a
        // changed order fails here.
        return warning(file + ":道具!B8", lineBreakGluesWordsMessage(l, "Young one\nyou have", "Young oneyou have", 2)) +
               warning(file + ":道具!A4", numberDigitsLostMessage(l, "12345678901234567", 2)) +
               warning(file + ":道具!B6", numberNotAsShownMessage(l, "0.3", "0.30000000000000004", 1)) +
               warning(file + ":道具!B7", booleanAsNumberMessage(l, "TRUE", "1", 2)) + summary(l, 0, 4);
      };
    };
    all.push_back({"texts unlike what Excel shows", xml, found(kItems)});
    // The same ten rows as .xlsx. A4 has no type and A5 has t="n"; both are numbers. B6 is a
    // formula, but its result is stored, so it is judged by its digits and not as a formula
    // without a result.
    Files xlsx = project(kItemsXlsx, xlsxOf({xlsxSheet("道具", {"id", "名称"},
                                                       {{"<c r=\"A4\"><v>12345678901234567</v></c>", "木剑"},
                                                        {"<c r=\"A5\" t=\"n\"><v>1E+20</v></c>", "铁盾"},
                                                        {"1001", "<c r=\"B6\"><f>0.1+0.2</f><v>0.30000000000000004</v></c>"},
                                                        {"1002", "<c r=\"B7\" t=\"b\"><v>1</v></c>"},
                                                        {"1003", "Young one\nyou have"},
                                                        {"1004", "第一行\n第二行"},
                                                        {"1005", "Hello \nworld"},
                                                        {"1006", "<c r=\"B11\"><v>0.1</v></c>"},
                                                        {"1007", "<c r=\"B12\" t=\"b\"><v>0</v></c>"},
                                                        {"1008", "HP+5\nAttack"}})}));
    all.push_back({"texts unlike what Excel shows, in an .xlsx", xlsx, found(kItemsXlsx)});
  }
  {
    // A control character (CHAR(7), ESC) in a cell: both formats stop decoding there alike.
    Files xml = project(kItems, workbookXml({dataSheet("道具", {"id", "名称"}, {{{"1001"}, {"木剑"}}, {{"1002"}, {"铁\a盾"}}})}));
    const std::size_t bell = xml[2].second.find('\a');
    // The bell is first written as a raw byte and then swapped for a character reference in the
    // finished XML. Passing "&#7;" as cell text wouldn't work, because the ampersand would be
    // escaped on the way.
    xml[2].second.replace(bell, 1, "&#7;");
    all.push_back({"a control character in a cell", xml,
                   [](const ProjectDir&, MessageLanguage l) {
                     return error(kItems + ":道具!B5", forbiddenCharacterMessage(l, 7, "B5")) + summary(l, 1, 0);
                   },
                   1});
    // The cell holds index 0 into the shared strings, and the bad character sits in that string as
    // the escape _x0007_. The finding must still name the cell that uses the string, B5.
    Files shared = project(kItemsXlsx, testkit::zipArchive(testkit::xlsxItems(
                                           {xlsxSheet("道具", {"id", "名称"},
                                                      {{"1001", "木剑"}, {"1002", "<c r=\"B5\" t=\"s\"><v>0</v></c>"}})},
                                           {"<t>铁_x0007_盾</t>"})));
    all.push_back({"a control character in a shared string of an .xlsx", shared,
                   [](const ProjectDir&, MessageLanguage l) {
                     return error(kItemsXlsx + ":道具!B5", forbiddenCharacterMessage(l, 7, "B5")) + summary(l, 1, 0);
                   },
                   1});
    // The same escape form in an inline string: _x001B_ is hexadecimal, so the message is given
    // 0x1B.
    Files inlined = project(kItemsXlsx, xlsxOf({xlsxSheet("道具", {"id", "名称"}, {{"1001", "木剑"}, {"1002", "铁_x001B_盾"}})}));
    all.push_back({"ESC in an inline string of an .xlsx", inlined,
                   [](const ProjectDir&, MessageLanguage l) {
                     return error(kItemsXlsx + ":道具!B5", forbiddenCharacterMessage(l, 0x1B, "B5")) + summary(l, 1, 0);
                   },
                   1});
    // U+FFFE is no control character, but XML 1.0 forbids it as well, so it is reported in the
    // same way. It sits in the first data row, hence B4 and not B5.
    Files nonCharacter = project(kItemsXlsx, xlsxOf({xlsxSheet("道具", {"id", "名称"}, {{"1001", "木剑_xFFFE_"}})}));
    all.push_back({"U+FFFE in an .xlsx", nonCharacter,
                   [](const ProjectDir&, MessageLanguage l) {
                     return error(kItemsXlsx + ":道具!B4", forbiddenCharacterMessage(l, 0xFFFE, "B4")) + summary(l, 1, 0);
                   },
                   1});
  }
  {
    // Rows a filter hides are named as filtered, with the filter to clear.
    std::vector<XmlRow> rows = {{{"标题"}}, {{"id"}, {"名称"}}, {{"string"}}, {{"1001"}, {"木剑"}}};
    // Adds rows 5 and 6 after the visible row 4, both with the hidden attribute.
    for (const char* key : {"1002", "1003"}) {
      XmlRow hidden{{key}, {"旧"}};
      hidden.attributes = " ss:Hidden=\"1\"";
      rows.push_back(hidden);
    }
    std::string book = workbookXml({XmlSheet{"道具", rows}});
    // Eight is the length of "</Table>", which is put back in front of the filter. The range
    // R2C1:R6C2 runs from the header row to row 6 and so covers both hidden rows; with it they are
    // named as filtered.
    book.replace(book.find("</Table>"), 8,
                 "</Table><AutoFilter x:Range=\"R2C1:R6C2\" xmlns=\"urn:schemas-microsoft-com:office:excel\"/>");
    all.push_back({"rows a filter hides", project(kItems, book),
                   [](const ProjectDir&, MessageLanguage l) {
                     // The place names the first hidden row alone, 5:5, while the message has the
                     // span 5 to 6 and the count 2.
                     return warning(kItems + ":道具!5:5", filteredRowsMessage(l, 5, 6, 2)) + summary(l, 0, 1);
                   }});
    testkit::XlsxSheet sheet = xlsxSheet("道具", {"id", "名称"}, {{"1001", "木剑"}});
    // The hidden row is appended as markup because xlsxSheet has no way to set row attributes. Its
    // number must follow the last row written, which is 4.
    sheet.sheetData += "<row r=\"5\" hidden=\"1\"><c r=\"A5\"><v>1002</v></c><c r=\"B5\" t=\"inlineStr\"><is><t>旧</t></is></c></row>";
    // The filter goes after the sheet data, where the .xlsx format expects it. A2:B5 takes in
    // hidden row 5.
    sheet.after = "<autoFilter ref=\"A2:B5\"/>";
    all.push_back({"rows a filter hides, in an .xlsx", project(kItemsXlsx, xlsxOf({sheet})),
                   [](const ProjectDir&, MessageLanguage l) {
                     return warning(kItemsXlsx + ":道具!5:5", filteredRowsMessage(l, 5, 5, 1)) + summary(l, 0, 1);
                   }});
  }
  return all;
}

// The export of a worksheet with a control character keeps its tables' old text in both
// formats; numbers are written as the XML Spreadsheet 2003 twin holds them.
TEST(CheckHabitsEndToEnd, RunWritesWhatTheTwinHolds) {
  // Text that the workbooks can't produce, so finding it unchanged after the run shows that the
  // table wasn't rewritten, even in part with the good row 1001.
  const std::string old = "Key,Value\nold,text\n";
  Files xml = project(kItems, workbookXml({dataSheet("道具", {"id", "名称"}, {{{"1001"}, {"木剑"}}, {{"1002"}, {"铁&#7;盾"}}})}));
  // The cell text "&#7;" came out escaped as "&amp;#7;", eight characters, and is turned back into
  // a real character reference here. If the escaped form weren't found, replace would throw.
  xml[2].second.replace(xml[2].second.find("&amp;#7;"), 8, "&#7;");
  Files xlsx = project(kItemsXlsx, xlsxOf({xlsxSheet("道具", {"id", "名称"}, {{"1001", "木剑"}, {"1002", "铁_x0007_盾"}})}));
  for (const Files& files : {xml, xlsx}) {
    ProjectDir dir;
    testing::makeProjectTrees(dir);
    for (const auto& [path, bytes] : files) dir.write(path, bytes);
    dir.write(table("item"), old);
    // No arguments means an export rather than a check. Status 1 reports the bad worksheet, and
    // the table must keep its old text.
    const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {});
    EXPECT_EQ(run.exitStatus, 1) << files[2].first << ": " << run.out;
    EXPECT_EQ(dir.read(table("item")), old) << files[2].first;
  }
  // Style 0 is the general format and style 1 uses number format 14, the built-in date format.
  // Cells pick one through their `s` attribute.
  const std::string styles = "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
  // B5 to B7 have the date style, but only serials within the date range become dates. 46024 gives
  // 2026-01-02; 2958466 is one day past 9999-12-31 and -700000 lies before the first date, so both
  // stay numbers. B4 checks the exponent, written with a capital E.
  Files numbers = project(kItemsXlsx, xlsxOf({xlsxSheet("道具", {"id", "名称"},
                                                        {{"1001", "<c r=\"B4\"><v>1.23456789e+22</v></c>"},
                                                         {"1002", "<c r=\"B5\" s=\"1\"><v>2958466</v></c>"},
                                                         {"1003", "<c r=\"B6\" s=\"1\"><v>-700000</v></c>"},
                                                         {"1004", "<c r=\"B7\" s=\"1\"><v>46024</v></c>"}})},
                                              styles));
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  for (const auto& [path, bytes] : numbers) dir.write(path, bytes);
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(dir.read(table("item")),
            "Key,Value\n1001,1.23456789E+22\n1002,2958466\n1003,-700000\n1004,2026-01-02T00:00:00.000\n");
}

TEST(CheckHabitsEndToEnd, FindingsInBothLanguages) {
  // Runs each case once per language. The project is rebuilt for each run, so file times and
  // output from one run can't reach the next.
  for (const Case& c : cases()) {
    for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::Chinese}) {
      ProjectDir dir;
      testing::makeProjectTrees(dir);
      for (const auto& [path, bytes] : c.files) dir.write(path, bytes);
      // This must come before runTool: besides giving the expected text, it sets the file times
      // that the tool will read.
      const std::string expected = c.out(dir, language);
      const std::string lang = language == MessageLanguage::English ? "en" : "zh";
      const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {"check", "--lang", lang});
      // A tool that couldn't be run stops the whole test here, since comparing its output would
      // add nothing but noise. The checks after it go on after a mismatch, so one run shows the
      // differences of the other cases too.
      ASSERT_TRUE(run.failure.empty()) << c.name << ": " << run.failure;
      EXPECT_EQ(testing::withPosixReasons(run.out), expected) << c.name << " (" << lang << ")";
      EXPECT_EQ(run.err, "") << c.name;
      EXPECT_EQ(run.exitStatus, c.status) << c.name << " (" << lang << ")";
    }
  }
}

}  // namespace
}  // namespace langexport
