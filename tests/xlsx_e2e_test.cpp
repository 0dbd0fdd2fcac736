// The built tool on projects whose workbooks are .xlsx files: the bundled example project
// converted by another suite exports the same tables as its XML Spreadsheet 2003 version,
// and files that are no workbook it can read are told how to be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/shared_corpus.h"
#include "testkit/workbook_xml.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;
using testing::ProjectDir;

const fs::path kProducers = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "xlsx" / "producers";
const char* const kTables[] = {"item_name", "item_desc", "skill_text", "ui_text"};

std::string table(const std::string& name) { return "工具库文件/client_csv_config/" + name + ".csv"; }

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bundled example project in a fresh folder.
void copyExample(const ProjectDir& dir) {
  fs::copy(testing::utf8Path(LANGEXPORT_SOURCE_DIR) / "examples" / "project", dir.root(), fs::copy_options::recursive);
}

class XlsxEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { LANGEXPORT_NEED_SHARED(fs::is_directory(kProducers), kProducers.string()); }
};

// The tool's run in `xlsx` prints what its run in `xml` printed and writes the same tables.
void expectSameExport(const ProjectDir& xml, const ProjectDir& xlsx) {
  const testing::ToolRun xmlRun = testing::runTool(LANGEXPORT_EXE, xml.root());
  ASSERT_TRUE(xmlRun.failure.empty()) << xmlRun.failure;
  ASSERT_EQ(xmlRun.exitStatus, 0) << xmlRun.out;
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, xlsx.root());
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, xmlRun.out);
  for (const char* name : kTables) {
    SCOPED_TRACE(name);
    const auto expected = xml.read(table(name));
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(xlsx.read(table(name)), expected);
  }
}

TEST_F(XlsxEndToEnd, ExampleProjectAsXlsxExportsTheSameTables) {
  ProjectDir xml;
  copyExample(xml);
  ProjectDir xlsx;
  copyExample(xlsx);
  fs::remove(xlsx.at("策划脚本/clientConfig/language.xml"));
  fs::remove(xlsx.at("策划脚本/道具表.xml"));
  fs::remove(xlsx.at("策划脚本/技能表.xml"));
  fs::remove(xlsx.at("策划脚本/界面/界面文本.xml"));
  xlsx.write("策划脚本/clientConfig/language.xlsx", readAll(kProducers / "libreoffice-language.xlsx"));
  xlsx.write("策划脚本/道具表.xlsx", readAll(kProducers / "libreoffice-items.xlsx"));
  xlsx.write("策划脚本/技能表.xlsx", readAll(kProducers / "libreoffice-skills.xlsx"));
  xlsx.write("策划脚本/界面/界面文本.xlsx", readAll(kProducers / "libreoffice-ui.xlsx"));
  xlsx.write("工具库文件/LuaConfig.txt",
             "道具表.xlsx:道具\n技能表.xlsx:技能\n技能表.xlsx:被动技能\n界面/界面文本.xlsx:界面\n任务表.xml:任务\n");
  expectSameExport(xml, xlsx);
  // The check reads them alike too.
  const testing::ToolRun checkXml = testing::runTool(LANGEXPORT_EXE, xml.root(), {"check", "--lang", "en"});
  const testing::ToolRun checkXlsx = testing::runTool(LANGEXPORT_EXE, xlsx.root(), {"check", "--lang", "en"});
  EXPECT_EQ(checkXlsx.exitStatus, checkXml.exitStatus);
}

TEST_F(XlsxEndToEnd, CheckNamesLanguageXlsxWhereItStandsInForLanguageXml) {
  ProjectDir dir;
  copyExample(dir);
  fs::remove(dir.at("策划脚本/clientConfig/language.xml"));
  dir.write("策划脚本/clientConfig/language.xlsx", readAll(kProducers / "libreoffice-language.xlsx"));
  dir.write("工具库文件/LuaConfig.txt", "道具表.xml:道具\n技能表.xml:技能\n技能表.xml:被动技能\n");
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {"check", "--lang", "en"});
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.out,
            "策划脚本/clientConfig/language.xlsx:language!B8: warning: no workbook selected through "
            "工具库文件/LuaConfig.txt holds a worksheet \"界面\", so nothing is exported for it; check the worksheet "
            "name here, in the workbook and in 工具库文件/LuaConfig.txt (names must match exactly)\n"
            "0 errors, 1 warning\n");
}

TEST_F(XlsxEndToEnd, FilesItCannotReadAreToldHowToBeSaved) {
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

TEST_F(XlsxEndToEnd, CutShortArchiveIsReported) {
  ProjectDir dir;
  copyExample(dir);
  std::string items = readAll(kProducers / "libreoffice-items.xlsx");
  fs::remove(dir.at("策划脚本/道具表.xml"));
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
  std::string xml;
  std::vector<testkit::ZipItem> xlsx;
};

LargeTwins largeItemWorkbooks(int rows) {
  std::vector<testkit::XmlRow> numbers, items;
  std::string numbersData, itemsData;
  std::vector<std::string> shared;
  auto sharedCell = [&shared](const std::string& ref, const std::string& text) {
    shared.push_back("<t>" + testkit::xmlEscape(text) + "</t>");
    return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(shared.size() - 1) + "</v></c>";
  };
  for (int r = 1; r <= rows; ++r) {
    const std::string n = std::to_string(r);
    numbers.push_back(testkit::XmlRow{{std::to_string(r * 7), 0, testkit::DataType::Number},
                                      {std::to_string(r % 13) + ".5", 0, testkit::DataType::Number}});
    numbersData += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + std::to_string(r * 7) + "</v></c><c r=\"B" + n +
                   "\"><v>" + std::to_string(r % 13) + ".5</v></c></row>";
  }
  const std::vector<std::vector<std::string>> head = {
      {"道具表"}, {"id", "名称", "类型", "图标", "描述"}, {"int", "string", "int", "string", "string"}};
  for (std::size_t k = 0; k < head.size(); ++k) {
    testkit::XmlRow row;
    const std::string n = std::to_string(k + 1);
    itemsData += "<row r=\"" + n + "\">";
    for (std::size_t c = 0; c < head[k].size(); ++c) {
      row.cells.push_back({head[k][c]});
      itemsData += sharedCell(std::string(1, static_cast<char>('A' + c)) + n, head[k][c]);
    }
    itemsData += "</row>";
    items.push_back(row);
  }
  for (int r = 0; r < rows; ++r) {
    const std::string n = std::to_string(r + 4);
    const std::string key = std::to_string(100000 + r);
    const std::string name = "道具第" + std::to_string(r) + "号 & \"名字\"";
    const std::string desc = "用于测试的描述，第 " + std::to_string(r) + " 行, with <angle> text";
    items.push_back(testkit::XmlRow{{key, 0, testkit::DataType::Number}, {name}, {std::to_string(r % 5), 0,
                                    testkit::DataType::Number}, {"icon_" + key + ".png"}, {desc}});
    itemsData += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + key + "</v></c>" + sharedCell("B" + n, name) +
                 "<c r=\"C" + n + "\"><v>" + std::to_string(r % 5) + "</v></c>" +
                 sharedCell("D" + n, "icon_" + key + ".png") + sharedCell("E" + n, desc) + "</row>";
  }
  LargeTwins twins;
  twins.xml = testkit::workbookXml({testkit::XmlSheet{"数值", numbers}, testkit::XmlSheet{"道具", items}});
  twins.xlsx = testkit::xlsxItems({testkit::XlsxSheet{"数值", numbersData}, testkit::XlsxSheet{"道具", itemsData}}, shared);
  return twins;
}

TEST_F(XlsxEndToEnd, LargeWorkbookExportsAsItsXmlTwin) {
  const LargeTwins twins = largeItemWorkbooks(6000);
  ProjectDir xml;
  copyExample(xml);
  xml.write("策划脚本/道具表.xml", twins.xml);
  ProjectDir xlsx;
  copyExample(xlsx);
  xlsx.write("策划脚本/道具表.xml", testkit::zipArchive(twins.xlsx));
  expectSameExport(xml, xlsx);
  EXPECT_GT(xml.read(table("item_name")).value_or("").size(), 6000u * 20);

  // The worksheet inflated ahead is damaged: reported in its turn, after the one before it was read.
  std::vector<testkit::ZipItem> damaged = twins.xlsx;
  for (testkit::ZipItem& item : damaged) {
    if (item.name == "xl/worksheets/sheet2.xml") item.declaredCrc = 1;
  }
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
