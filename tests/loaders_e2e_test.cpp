// The built tool with 0, 1, 2 and 8 loaders (LANGEXPORT_LOADERS) on a project of many
// workbooks of both formats, some broken and one missing: the tables, standard output and
// standard error (after the start line) of the export and of the check are the same bytes
// whatever the count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "testkit/workbook_xml.h"
#include "testkit/xlsx_twin.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;
using testing::ProjectDir;
using testkit::XmlRow;
using testkit::XmlSheet;

const char* const kTables[] = {"item_name", "item_desc", "skill_text", "ui_text"};

// The bundled example project, and beside its workbooks many more of the same sheets: plain,
// as .xlsx, cut short, and one listed but missing, so that the order of every line counts.
void makeProject(const ProjectDir& dir) {
  fs::copy(testing::utf8Path(LANGEXPORT_SOURCE_DIR) / "examples" / "project", dir.root(), fs::copy_options::recursive);
  const std::string items = dir.read("策划脚本/道具表.xml").value_or("");
  ASSERT_FALSE(items.empty());
  std::string list = dir.read("工具库文件/LuaConfig.txt").value_or("");
  for (int k = 0; k < 24; ++k) {
    const std::string name = "更多/道具" + std::to_string(k);
    if (k % 3 == 1) {
      std::vector<XmlRow> rows{XmlRow{{"道具配置"}}, XmlRow{{"id"}, {"名称"}, {"描述"}}, XmlRow{{"int"}, {"string"}, {"string"}}};
      for (int row = 0; row < 40; ++row) {
        rows.push_back(XmlRow{{std::to_string(k * 1000 + row)}, {"名" + std::to_string(row)}, {"描述_x000D_&<" + std::to_string(row)}});
      }
      dir.write("策划脚本/" + name + ".xlsx", testkit::zipArchive(testkit::xlsxTwin({XmlSheet{"道具", rows}})));
      list += name + ".xlsx:道具\n";
    } else {
      dir.write("策划脚本/" + name + ".xml", k % 3 == 2 ? items.substr(0, items.size() * (k % 5 + 2) / 8) : items);
      list += name + ".xml:道具\n";
    }
  }
  list += "更多/不在.xml:道具\n";
  dir.write("工具库文件/LuaConfig.txt", list);
}

std::string afterFirstLine(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

struct Outcome {
  int exportStatus = -1;
  std::string exportOut, exportErr, tables;
  int checkStatus = -1;
  std::string checkOut, checkErr, checkJson;
};

Outcome runWith(const std::string& loaders) {
  ProjectDir dir;
  makeProject(dir);
  testing::setToolEnvironment("LANGEXPORT_LOADERS", loaders);
  Outcome outcome;
  const testing::ToolRun exported = testing::runTool(LANGEXPORT_EXE, dir.root());
  outcome.exportStatus = exported.exitStatus;
  outcome.exportOut = exported.out;
  outcome.exportErr = afterFirstLine(exported.err);
  for (const char* table : kTables) {
    outcome.tables += std::string(table) + ":\n" +
                      dir.read(std::string("工具库文件/client_csv_config/") + table + ".csv").value_or("(none)\n");
  }
  const testing::ToolRun checked = testing::runTool(LANGEXPORT_EXE, dir.root(), {"check"});
  outcome.checkStatus = checked.exitStatus;
  outcome.checkOut = checked.out;
  outcome.checkErr = checked.err;
  outcome.checkJson = testing::runTool(LANGEXPORT_EXE, dir.root(), {"check", "--json"}).out;
  testing::setToolEnvironment("LANGEXPORT_LOADERS", "");
  return outcome;
}

TEST(LoadersEndToEnd, EveryLoaderCountWritesTheSameBytes) {
  const Outcome plain = runWith("0");
  // The project exercises what it should: tables, failures, trace lines, findings.
  ASSERT_NE(plain.tables.find("item_name:\n"), std::string::npos);
  ASSERT_NE(plain.exportOut.find("不在.xml"), std::string::npos) << plain.exportOut;
  ASSERT_NE(plain.exportOut.find("ends in the middle"), std::string::npos) << plain.exportOut;
  ASSERT_FALSE(plain.checkOut.empty());
  ASSERT_FALSE(plain.checkJson.empty());
  for (const std::string loaders : {"1", "2", "8"}) {
    const Outcome run = runWith(loaders);
    EXPECT_EQ(run.exportStatus, plain.exportStatus) << loaders;
    EXPECT_EQ(run.exportOut, plain.exportOut) << loaders;
    EXPECT_EQ(run.exportErr, plain.exportErr) << loaders;
    EXPECT_EQ(run.tables, plain.tables) << loaders;
    EXPECT_EQ(run.checkStatus, plain.checkStatus) << loaders;
    EXPECT_EQ(run.checkOut, plain.checkOut) << loaders;
    EXPECT_EQ(run.checkErr, plain.checkErr) << loaders;
    EXPECT_EQ(run.checkJson, plain.checkJson) << loaders;
  }
}

// A count the setting does not take leaves the default, which writes the same bytes too.
TEST(LoadersEndToEnd, AnUnreadableCountIsTheDefault) {
  const Outcome plain = runWith("1");
  for (const std::string loaders : {"", "x", "-1", "65", "999"}) {
    const Outcome run = runWith(loaders);
    EXPECT_EQ(run.exportErr, plain.exportErr) << loaders;
    EXPECT_EQ(run.tables, plain.tables) << loaders;
    EXPECT_EQ(run.checkOut, plain.checkOut) << loaders;
  }
}

}  // namespace
}  // namespace langexport
