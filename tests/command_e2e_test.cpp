// The tool as a designer starts it: from any folder of the project, with or without a
// command, on a terminal or redirected.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/help_text.h"
#include "platform/language.h"
#include "app/version.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/system_reasons.h"
#include "tests/support/workbook_xml.h"

namespace langexport {
namespace {

using testing::ProjectDir;

const std::string kMap = "策划脚本/clientConfig/language.xml";
const std::string kTable = "工具库文件/client_csv_config/item.csv";
const std::string kNoMapping = "error: open 策划脚本/clientConfig/language.xml: No such file or directory";

void writeProject(const ProjectDir& dir) {
  testing::makeProjectTrees(dir);
  dir.write(kMap, testing::mappingXml({{"道具", "id", "名称", "item"}}));
  dir.write("工具库文件/LuaConfig.txt", "items.xml:道具\n");
  dir.write("策划脚本/items.xml",
            testing::workbookXml({testing::dataSheet("道具", {"id", "名称"}, {{{"1"}, {"木剑"}}})}));
  dir.makeDir("策划脚本/sub/deeper");
}

// Everything after the start line, which changes with the clock.
std::string afterFirstLine(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? "" : text.substr(end + 1);
}

TEST(CommandEndToEnd, FindsTheProjectFromAnyFolderInIt) {
  for (const char* start : {"", "策划脚本/sub/deeper", "工具库文件", "工具库文件/client_csv_config"}) {
    ProjectDir dir;
    writeProject(dir);
    const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.at(start));
    EXPECT_EQ(run.exitStatus, 0) << start << ": " << run.out;
    EXPECT_EQ(run.out, "") << start;
    EXPECT_EQ(afterFirstLine(run.err), "items.xml 道具 id 0 名称 1 item\n") << start;
    EXPECT_EQ(dir.read(kTable), "Key,Value\n1,木剑\n") << start;
  }
}

TEST(CommandEndToEnd, OutsideAnyProjectWorksWhereStarted) {
  ProjectDir dir;
  dir.makeDir("nothing/here");
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.at("nothing/here"));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(testing::withPosixReasons(run.out), kNoMapping);
  EXPECT_EQ(afterFirstLine(run.err), "");
}

TEST(CommandEndToEnd, AnswersHelpAndVersionAndRefusesTheUnknown) {
  ProjectDir dir;
  writeProject(dir);
  dir.write(kTable, "Key,Value\nold,text\n");
  for (const char* flag : {"--help", "-h"}) {
    const testing::ToolRun help = testing::runTool(LANGEXPORT_EXE, dir.root(), {flag});
    EXPECT_EQ(help.exitStatus, 0) << flag;
    EXPECT_EQ(help.out, std::string(helpText(systemMessageLanguage()))) << flag;
    EXPECT_EQ(help.err, "") << flag;
  }
  const testing::ToolRun version = testing::runTool(LANGEXPORT_EXE, dir.root(), {"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, versionText() + "\n");
  EXPECT_EQ(version.out.rfind("langexport ", 0), 0u) << version.out;

  const testing::ToolRun unknown = testing::runTool(LANGEXPORT_EXE, dir.root(), {"--verbose"});
  EXPECT_EQ(unknown.exitStatus, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "langexport: unknown argument \"--verbose\" (see langexport --help)\n");
  // Nothing was touched: the old table is still there as it was.
  EXPECT_EQ(dir.read(kTable), "Key,Value\nold,text\n");
}

// On a terminal reports are coloured and always end their line, and a start outside any
// project says where to start instead; NO_COLOR keeps the colour off.
TEST(CommandEndToEnd, TerminalGetsColourUnlessNoColor) {
  ProjectDir dir;
  dir.makeDir("nothing");
  const std::vector<std::string> english = {"LANG=C.UTF-8"};
  const testing::ToolRun coloured = testing::runToolOnTerminal(LANGEXPORT_EXE, dir.at("nothing"), {}, english);
  if (!coloured.failure.empty()) GTEST_SKIP() << coloured.failure;
  EXPECT_EQ(coloured.exitStatus, 1);
  const std::string start = testing::utf8Text(dir.at("nothing"));
  const std::string hint = "no project folder found from " + start +
                           " upwards: run langexport inside the folder that holds 策划脚本 and 工具库文件 (or any "
                           "folder below it)\n";
  EXPECT_EQ(afterFirstLine(testing::withPosixReasons(coloured.out)), "\x1b[31m" + kNoMapping + "\x1b[0m\n" + hint);

  std::vector<std::string> noColour = english;
  noColour.push_back("NO_COLOR=");
  const testing::ToolRun plain = testing::runToolOnTerminal(LANGEXPORT_EXE, dir.at("nothing"), {}, noColour);
  EXPECT_EQ(afterFirstLine(testing::withPosixReasons(plain.out)), kNoMapping + "\n" + hint);

  // The check colours errors red and warnings yellow; its summary stays plain.
  writeProject(dir);
  dir.write("策划脚本/items.xml",
            testing::workbookXml({testing::dataSheet("道具", {"id", "名称"}, {{{"a,b"}, {"x"}}, {{"c"}, {"y,z"}}})}));
  const testing::ToolRun check = testing::runToolOnTerminal(LANGEXPORT_EXE, dir.root(), {"check"}, english);
  EXPECT_EQ(check.exitStatus, 1);
  EXPECT_NE(check.out.find("\x1b[31m策划脚本/items.xml:道具!A4: error: "), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("\x1b[33m策划脚本/items.xml:道具!B5: warning: "), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("\n1 error, 1 warning\n"), std::string::npos) << check.out;
}

// Started below the project folder, a run on a console says once which folder it took, right
// after the start line; redirected output says nothing of it.
TEST(CommandEndToEnd, AStartBelowTheProjectNamesTheFolderTaken) {
  ProjectDir dir;
  writeProject(dir);
  dir.makeDir("策划脚本/备份/策划脚本");  // a backup inside the design tree, holding one tree only
  const std::vector<std::string> english = {"LANG=C.UTF-8", "NO_COLOR="};
  const testing::ToolRun onConsole = testing::runToolOnTerminal(LANGEXPORT_EXE, dir.at("策划脚本/备份"), {}, english);
  if (!onConsole.failure.empty()) GTEST_SKIP() << onConsole.failure;
  EXPECT_EQ(onConsole.exitStatus, 0) << onConsole.out;
  const std::string root = testing::utf8Text(std::filesystem::canonical(dir.root()));
  EXPECT_EQ(afterFirstLine(onConsole.out).rfind("working in the project folder " + root + "\n", 0), 0u) << onConsole.out;
  const testing::ToolRun redirected = testing::runTool(LANGEXPORT_EXE, dir.at("策划脚本/备份"));
  EXPECT_EQ(redirected.exitStatus, 0);
  EXPECT_EQ(redirected.err.find("working in"), std::string::npos) << redirected.err;
  const testing::ToolRun inProject = testing::runToolOnTerminal(LANGEXPORT_EXE, dir.root(), {}, english);
  EXPECT_EQ(inProject.out.find("working in"), std::string::npos) << inProject.out;
}

}  // namespace
}  // namespace langexport
