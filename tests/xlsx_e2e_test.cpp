// The built tool on projects whose workbooks are .xlsx files: the bundled example project
// as .xlsx (made by the test helpers, and as saved by another suite when the shared corpus
// is there) exports the same tables as its XML Spreadsheet 2003 version, and files that are
// no workbook it can read are told how to be saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/shared_corpus.h"
#include "testkit/workbook_xml.h"
#include "testkit/xlsx_twin.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;
using testing::ProjectDir;
using testkit::DataType;
using testkit::XmlCell;
using testkit::XmlRow;
using testkit::XmlSheet;

// The build defines LANGEXPORT_SHARED_DIR; the files read from this folder are the ones the
// saved-workbook test lists by name.
const fs::path kProducers = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "xlsx" / "producers";
// The tables expectSameExport() compares. The language worksheet has five mappings but four table
// names, since 技能 and 被动技能 both export to skill_text. A mapping to a new table must be added here
// too, or its CSV is never compared.
const char* const kTables[] = {"item_name", "item_desc", "skill_text", "ui_text"};

std::string table(const std::string& name) { return "工具库文件/client_csv_config/" + name + ".csv"; }

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string rather than an error, so the test fails only later, when the tool meets an empty
// workbook.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bundled example project in a fresh folder.
void copyExample(const ProjectDir& dir) {
  // Without an overwrite option, fs::copy throws on a file that already exists, so this must run
  // before a test writes its own workbooks into `dir`.
  fs::copy(testing::utf8Path(LANGEXPORT_SOURCE_DIR) / "examples" / "project", dir.root(), fs::copy_options::recursive);
}

// The digits are passed as text and only the type makes the cell a number; a plain {"1"} would
// take the default type instead.
XmlCell number(std::string text) { return XmlCell{std::move(text), 0, DataType::Number}; }
// `cell` at a column of its own (ss:Index), after columns left empty.
XmlCell atColumn(std::int64_t column, XmlCell cell) {
  // ss:Index counts from 1, so atColumn(5, ...) puts the cell in column E. The cell is taken by
  // value, which leaves a shared constant such as kEmptyCell unchanged.
  cell.index = column;
  return cell;
}
// A cell that is there but holds no data, unlike a cell left out of its row: the value of
// skill_blink and the remark of ui_quit are such cells.
const XmlCell kEmptyCell{"", 0, DataType::None};

// The bundled example project's workbooks, cell for cell, as .xlsx files (the project
// folder's path of each, and its bytes).
struct ExampleWorkbook {
  const char* path;
  std::vector<XmlSheet> sheets;
};

// This must stay equal to the workbooks in examples/project: a cell changed in only one of the two
// places makes the exports differ. The list is built anew on each call, so a caller may change its
// copy.
std::vector<ExampleWorkbook> exampleWorkbooks() {
  XmlCell title{"多语言导出配置：每行把一张工作表的两列导出到一张CSV表"};
  // Merged over four further columns, the title covers A to E, as wide as the five headings below
  // it.
  title.mergeAcross = 4;
  XmlCell itemsTitle{"道具配置"};
  itemsTitle.mergeAcross = 3;
  // Positions matter as much as texts. Mappings start on row 4, so the fifth one, 界面, is on row 8,
  // the B8 that the check test expects. In 道具, column D has no heading: most rows jump to column 5
  // for the description, while row 1002 fills D with a remark and reaches E without an index.
  return {
      {"策划脚本/clientConfig/language.xlsx",
       {XmlSheet{"language",
                 {XmlRow{title},
                  XmlRow{{"编号"}, {"工作表"}, {"键列表头"}, {"值列表头"}, {"CSV表名"}},
                  XmlRow{{"int"}, {"string"}, {"string"}, {"string"}, {"string"}},
                  XmlRow{number("1"), {"道具"}, {"id"}, {"名称"}, {"item_name"}},
                  XmlRow{number("2"), {"道具"}, {"id"}, {"描述"}, {"item_desc"}},
                  XmlRow{number("3"), {"技能"}, {"key"}, {"技能名"}, {"skill_text"}},
                  XmlRow{number("4"), {"被动技能"}, {"key"}, {"技能名"}, {"skill_text"}},
                  XmlRow{number("5"), {"界面"}, {"文本键"}, {"中文"}, {"ui_text"}}}},
        XmlSheet{"说明", {XmlRow{{"第4行起每行一个映射：B列工作表名，C列键列表头，D列值列表头，E列CSV表名（不含.csv）"}}}}}},
      {"策划脚本/道具表.xlsx",
       {XmlSheet{"说明",
                 {XmlRow{{"道具表：第2行是表头，第3行是类型，第4行起是数据"}}, XmlRow{{"列"}, {"用途"}},
                  XmlRow{{"id"}, {"道具编号"}}, XmlRow{{"描述"}, {"可以换行"}}}},
        XmlSheet{"道具",
                 {XmlRow{itemsTitle},
                  XmlRow{{"id"}, {"名称"}, {"品质"}, atColumn(5, {"描述"})},
                  XmlRow{{"int"}, {"string"}, {"int"}, atColumn(5, {"string"})},
                  XmlRow{number("1001"), {"木剑"}, number("1"), atColumn(5, {"新手用的木头剑。\n攻击+5"})},
                  XmlRow{number("1002"), {"铁盾"}, number("2"), {"备注：不导出"}, {"坚固的铁盾，格挡时减伤30%"}},
                  XmlRow{number("1003"), {"回城卷轴"}, number("1"), atColumn(5, {"读条5秒后回到主城，\n受到攻击会打断。"})},
                  XmlRow{number("1004"), {"\"传说\"之刃"}, number("5"), atColumn(5, {"<稀有> 攻击+120 & 暴击+10%"})}}},
        XmlSheet{"掉落", {XmlRow{{"掉落表"}}, XmlRow{{"id"}, {"道具"}}, XmlRow{{"int"}, {"int"}},
                        XmlRow{number("1"), number("1001")}}}}},
      {"策划脚本/技能表.xlsx",
       {XmlSheet{"技能",
                 {XmlRow{{"主动技能"}}, XmlRow{{"key"}, {"冷却"}, {"技能名"}}, XmlRow{{"string"}, {"int"}, {"string"}},
                  XmlRow{{"skill_fireball"}, number("3"), {"火球术"}},
                  XmlRow{{"skill_frost"}, number("5"), {"寒冰箭"}},
                  XmlRow{{"skill_heal"}, atColumn(4, {"（备注列，不导出）"})},
                  XmlRow{{"skill_blink"}, atColumn(3, kEmptyCell)}}},
        XmlSheet{"被动技能",
                 {XmlRow{{"被动技能"}}, XmlRow{{"key"}, atColumn(3, {"技能名"})},
                  XmlRow{{"string"}, atColumn(3, {"string"})}, XmlRow{{"passive_armor"}, atColumn(3, {"坚韧"})},
                  XmlRow{{"passive_swift"}, atColumn(3, {"迅捷"})}}}}},
      {"策划脚本/界面/界面文本.xlsx",
       {XmlSheet{"界面",
                 {XmlRow{{"界面文本"}}, XmlRow{{"文本键"}, {"中文"}, {"备注"}},
                  XmlRow{{"string"}, {"string"}, {"string"}},
                  XmlRow{{"ui_start"}, {"开始游戏"}, {"主界面按钮"}}, XmlRow{{"ui_quit"}, {"退出"}, kEmptyCell},
                  XmlRow{{"ui_tip_login"}, {"登录失败，\n请检查网络后重试。"}}, XmlRow{{"ui_confirm"}, {"确定"}}}}}},
  };
}

// The .xlsx files of exampleWorkbooks(), by their path in the project folder.
std::string exampleXlsx(const std::string& path) {
  for (const ExampleWorkbook& workbook : exampleWorkbooks()) {
    // Comparing with a std::string compares the characters, not the pointers. The worksheets
    // become zip entries first, then the bytes of one archive.
    if (workbook.path == path) return testkit::zipArchive(testkit::xlsxTwin(workbook.sheets));
  }
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and the caller goes on with empty bytes.
  ADD_FAILURE() << "no example workbook " << path;
  return "";
}

// The example project with its workbooks as .xlsx in place of the XML ones, each workbook's
// bytes given by its .xlsx path.
void useXlsxWorkbooks(const ProjectDir& dir, const std::function<std::string(const std::string&)>& xlsxBytes) {
  for (const ExampleWorkbook& workbook : exampleWorkbooks()) {
    const std::string xlsx = workbook.path;
    // Dropping the last four characters keeps the dot: 道具表.xlsx becomes 道具表.xml. The XML workbook
    // has to go, or the project would hold both versions side by side.
    fs::remove(dir.at(xlsx.substr(0, xlsx.size() - 4) + "xml"));
    dir.write(xlsx, xlsxBytes(xlsx));
  }
  // The list names workbooks with their extension, relative to 策划脚本, so it has to follow the
  // renaming. 任务表.xml keeps its name because exampleWorkbooks() has no twin of it.
  dir.write("工具库文件/LuaConfig.txt",
            "道具表.xlsx:道具\n技能表.xlsx:技能\n技能表.xlsx:被动技能\n界面/界面文本.xlsx:界面\n任务表.xml:任务\n");
}

// The tool's run in `xlsx` prints what its run in `xml` printed and writes the same tables.
void expectSameExport(const ProjectDir& xml, const ProjectDir& xlsx) {
  // The XML run is the reference and has to succeed first, as two runs failing alike would prove
  // nothing. A failed ASSERT leaves only this function; the caller carries on.
  const testing::ToolRun xmlRun = testing::runTool(LANGEXPORT_EXE, xml.root());
  ASSERT_TRUE(xmlRun.failure.empty()) << xmlRun.failure;
  ASSERT_EQ(xmlRun.exitStatus, 0) << xmlRun.out;
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, xlsx.root());
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.exitStatus, 0);
  // The whole output has to match, so this holds only while a successful export prints nothing
  // that differs between the projects, such as a workbook's extension.
  EXPECT_EQ(run.out, xmlRun.out);
  for (const char* name : kTables) {
    SCOPED_TRACE(name);
    const auto expected = xml.read(table(name));
    // Without this, a table missing from both projects would compare equal, as two empty optionals
    // do. One missing only from the .xlsx project fails the comparison below.
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(xlsx.read(table(name)), expected);
  }
}

// The tool reads both versions of the example project alike: the tables, the output and the check.
void expectSameAsExample(const std::function<std::string(const std::string&)>& xlsxBytes) {
  // Each version gets a folder of its own, so neither run can read or overwrite the other's
  // tables.
  ProjectDir xml;
  copyExample(xml);
  ProjectDir xlsx;
  copyExample(xlsx);
  useXlsxWorkbooks(xlsx, xlsxBytes);
  expectSameExport(xml, xlsx);
  // The checks run after the exports, in folders that already hold the written tables. Only their
  // exit statuses are compared, because check messages name the workbook with its extension and
  // may rightly differ.
  const testing::ToolRun checkXml = testing::runTool(LANGEXPORT_EXE, xml.root(), {"check", "--lang", "en"});
  const testing::ToolRun checkXlsx = testing::runTool(LANGEXPORT_EXE, xlsx.root(), {"check", "--lang", "en"});
  EXPECT_EQ(checkXlsx.exitStatus, checkXml.exitStatus);
}

TEST(XlsxEndToEnd, ExampleProjectAsXlsxExportsTheSameTables) { expectSameAsExample(exampleXlsx); }

// The files another suite saved from the example project (the shared corpus).
class XlsxEndToEndSavedByProducers : public ::testing::Test {
 protected:
  // Placed in SetUp, the condition is tested before a test body tries to open a file of the
  // corpus.
  void SetUp() override { LANGEXPORT_NEED_SHARED(fs::is_directory(kProducers), kProducers.string()); }
};

TEST_F(XlsxEndToEndSavedByProducers, ExampleProjectSavedByLibreOfficeExportsTheSameTables) {
  // The keys must be the paths exampleWorkbooks() gives: at() throws for a path not listed, so a
  // workbook added there needs a saved file here.
  const std::map<std::string, std::string> saved = {
      {"策划脚本/clientConfig/language.xlsx", "libreoffice-language.xlsx"},
      {"策划脚本/道具表.xlsx", "libreoffice-items.xlsx"},
      {"策划脚本/技能表.xlsx", "libreoffice-skills.xlsx"},
      {"策划脚本/界面/界面文本.xlsx", "libreoffice-ui.xlsx"}};
  expectSameAsExample([&saved](const std::string& path) { return readAll(kProducers / saved.at(path)); });
}

TEST(XlsxEndToEnd, CheckNamesLanguageXlsxWhereItStandsInForLanguageXml) {
  ProjectDir dir;
  copyExample(dir);
  fs::remove(dir.at("策划脚本/clientConfig/language.xml"));
  dir.write("策划脚本/clientConfig/language.xlsx", exampleXlsx("策划脚本/clientConfig/language.xlsx"));
  // The line for 界面/界面文本 is left out on purpose: the mapping on row 8 then finds no worksheet,
  // which causes the one warning expected below.
  dir.write("工具库文件/LuaConfig.txt", "道具表.xml:道具\n技能表.xml:技能\n技能表.xml:被动技能\n");
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {"check", "--lang", "en"});
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  // Comparing the whole output also proves that nothing else is reported, and that the place named
  // is language.xlsx, not language.xml.
  EXPECT_EQ(run.out,
            "策划脚本/clientConfig/language.xlsx:language!B8: warning: no workbook selected through "
            "工具库文件/LuaConfig.txt holds a worksheet \"界面\", so nothing is exported for it; check the worksheet "
            "name here, in the workbook and in 工具库文件/LuaConfig.txt (names must match exactly)\n"
            "0 errors, 1 warning\n");
}

// Both files keep their .xml names, so the advice has to come from their content. Both are broken
// in one run and both errors are expected, so the tool must go on after the first workbook fails.
TEST(XlsxEndToEnd, FilesItCannotReadAreToldHowToBeSaved) {
  ProjectDir dir;
  copyExample(dir);
  // An .xls (and an .xlsx saved with a password): an OLE compound file.
  dir.write("策划脚本/道具表.xml", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
  // A zip of another document.
  dir.write("策划脚本/技能表.xml",
            testkit::zipArchive({testkit::zipItem("content.xml", "<office:document-content/>")}));
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root());
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.exitStatus, 1);
  // The start and the end of this message are looked for separately, which leaves the XML parser's
  // own reason between them open.
  EXPECT_NE(run.out.find("error: decode 策划脚本/道具表.xml: XML syntax error on line 1: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("; the file is an OLE compound file (an .xls workbook, or an .xlsx saved with a password): "
                         "save it again as .xlsx or XML Spreadsheet 2003\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("error: decode 策划脚本/技能表.xml: the zip archive holds no Excel workbook (no "
                         "xl/workbook.xml); the file is a zip archive but no Excel workbook (an .ods or .docx "
                         "file?): save it again as .xlsx or XML Spreadsheet 2003\n"),
            std::string::npos)
      << run.out;
}

TEST(XlsxEndToEnd, CutShortArchiveIsReported) {
  ProjectDir dir;
  copyExample(dir);
  const std::string items = exampleXlsx("策划脚本/道具表.xlsx");
  fs::remove(dir.at("策划脚本/道具表.xml"));
  // A zip archive has its end record at the very end, so the first half is sure to lack it. The
  // .xlsx bytes go under the .xml name that the copied LuaConfig.txt lists.
  dir.write("策划脚本/道具表.xml", items.substr(0, items.size() / 2));
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.out.find("error: decode 策划脚本/道具表.xml: the zip archive has no end record (the file is cut short "
                         "or damaged)\n"),
            std::string::npos)
      << run.out;
}

// 道具表 as a large workbook both ways: an unmapped worksheet of numbers first, then 道具 with
// `rows` data rows (keys as numbers, names and descriptions as text), so that its parts are
// large enough to be inflated ahead of their reading wherever processors are left for it.
struct LargeTwins {
  // The XML form is finished bytes, while the .xlsx form stays a list of entries, so that a test
  // can damage one before zipping.
  std::string xml;
  std::vector<testkit::ZipItem> xlsx;
};

LargeTwins largeItemWorkbooks(int rows) {
  std::vector<testkit::XmlRow> numbers, items;
  std::string numbersData, itemsData;
  std::vector<std::string> shared;
  // Each call appends a new shared string, duplicates included, and refers to it by its index from
  // 0: the first call, for 道具表, gives A1 the index 0. The text is escaped here because it goes
  // straight into markup.
  auto sharedCell = [&shared](const std::string& ref, const std::string& text) {
    shared.push_back("<t>" + testkit::xmlEscape(text) + "</t>");
    return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(shared.size() - 1) + "</v></c>";
  };
  // Row 1 holds 7 and 1.5, row 13 holds 91 and 0.5. No mapping names this worksheet, so its values
  // never reach a table.
  for (int r = 1; r <= rows; ++r) {
    const std::string n = std::to_string(r);
    numbers.push_back(testkit::XmlRow{{std::to_string(r * 7), 0, testkit::DataType::Number},
                                      {std::to_string(r % 13) + ".5", 0, testkit::DataType::Number}});
    numbersData += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + std::to_string(r * 7) + "</v></c><c r=\"B" + n +
                   "\"><v>" + std::to_string(r % 13) + ".5</v></c></row>";
  }
  // Three rows come before the data, as in the example project, and the headings id, 名称 and 描述
  // must stay those the language worksheet maps.
  const std::vector<std::vector<std::string>> head = {
      {"道具表"}, {"id", "名称", "类型", "图标", "描述"}, {"int", "string", "int", "string", "string"}};
  for (std::size_t k = 0; k < head.size(); ++k) {
    testkit::XmlRow row;
    const std::string n = std::to_string(k + 1);
    itemsData += "<row r=\"" + n + "\">";
    for (std::size_t c = 0; c < head[k].size(); ++c) {
      row.cells.push_back({head[k][c]});
      // The column letter is counted up from A, which works for up to 26 columns; the headings use
      // A to E.
      itemsData += sharedCell(std::string(1, static_cast<char>('A' + c)) + n, head[k][c]);
    }
    itemsData += "</row>";
    items.push_back(row);
  }
  for (int r = 0; r < rows; ++r) {
    // Data starts below the three heading rows: r = 0 is row 4 with key 100000, and 6000 rows end
    // at row 6003 with key 105999.
    const std::string n = std::to_string(r + 4);
    const std::string key = std::to_string(100000 + r);
    const std::string name = "道具第" + std::to_string(r) + "号 & \"名字\"";
    const std::string desc = "用于测试的描述，第 " + std::to_string(r) + " 行, with <angle> text";
    items.push_back(testkit::XmlRow{{key, 0, testkit::DataType::Number}, {name}, {std::to_string(r % 5), 0,
                                    testkit::DataType::Number}, {"icon_" + key + ".png"}, {desc}});
    // The order in which the three sharedCell() calls run is not fixed by the language, so the
    // first data row's strings take indexes 11 to 13 in some order. That does no harm, as each
    // cell carries the index of its own text.
    itemsData += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + key + "</v></c>" + sharedCell("B" + n, name) +
                 "<c r=\"C" + n + "\"><v>" + std::to_string(r % 5) + "</v></c>" +
                 sharedCell("D" + n, "icon_" + key + ".png") + sharedCell("E" + n, desc) + "</row>";
  }
  LargeTwins twins;
  twins.xml = testkit::workbookXml({testkit::XmlSheet{"数值", numbers}, testkit::XmlSheet{"道具", items}});
  // 道具 has to stay second in both forms: the damage test below relies on its part being
  // sheet2.xml.
  twins.xlsx = testkit::xlsxItems({testkit::XlsxSheet{"数值", numbersData}, testkit::XlsxSheet{"道具", itemsData}}, shared);
  return twins;
}

TEST(XlsxEndToEnd, LargeWorkbookExportsAsItsXmlTwin) {
  const LargeTwins twins = largeItemWorkbooks(6000);
  ProjectDir xml;
  copyExample(xml);
  // Both projects replace the same path, so the copied LuaConfig.txt still fits and the two
  // outputs can be equal word for word.
  xml.write("策划脚本/道具表.xml", twins.xml);
  ProjectDir xlsx;
  copyExample(xlsx);
  xlsx.write("策划脚本/道具表.xml", testkit::zipArchive(twins.xlsx));
  expectSameExport(xml, xlsx);
  // Guards against two equal but nearly empty tables. A name alone takes at least 24 bytes in
  // UTF-8, so 6000 exported rows are well above the 120000 bytes asked for; a missing table counts
  // as 0.
  EXPECT_GT(xml.read(table("item_name")).value_or("").size(), 6000u * 20);

  // The worksheet inflated ahead is damaged: reported in its turn, after the one before it was read.
  std::vector<testkit::ZipItem> damaged = twins.xlsx;
  for (testkit::ZipItem& item : damaged) {
    // Only the declared checksum changes, not the data, so the entry still inflates and the fault
    // shows when the sums are compared.
    if (item.name == "xl/worksheets/sheet2.xml") item.declaredCrc = 1;
  }
  // The tables of the successful run above are still in this folder, so what is checked from here
  // on is the exit status and the message, not the CSV files.
  xlsx.write("策划脚本/道具表.xml", testkit::zipArchive(damaged));
  const testing::ToolRun broken = testing::runTool(LANGEXPORT_EXE, xlsx.root());
  EXPECT_EQ(broken.exitStatus, 1);
  EXPECT_NE(broken.out.find("error: decode 策划脚本/道具表.xml: xl/worksheets/sheet2.xml: the entry's CRC does not "
                            "match its bytes (in worksheet 道具)"),
            std::string::npos)
      << broken.out;
}

}  // namespace
}  // namespace langexport
