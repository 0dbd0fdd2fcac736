// `langexport watch`, left running in a scratch project folder as a designer leaves it beside
// Excel: the tables follow each save with one export per save, the tool's own tables and an
// editor's temporary files start none, and an interrupt leaves every table whole. Waits are
// generous and only bound how long a broken build takes to fail; nothing here times the tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "check/messages.h"
#include "platform/run_lock.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/workbook_xml.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

using testing::BackgroundTool;
using testing::dataSheet;
using testing::mappingXml;
using testing::ProjectDir;
using testing::workbookXml;
using testing::XmlCell;

constexpr int kPollMilliseconds = 50;
constexpr int kPatienceMilliseconds = 60000;  // for anything the tool should do
constexpr int kQuietMilliseconds = 2000;      // watched for anything it should not do

const std::string kMap = "策划脚本/clientConfig/language.xml";
const std::string kList = "工具库文件/LuaConfig.txt";
const std::string kItems = "策划脚本/items.xml";
const std::string kTableDir = "工具库文件/client_csv_config/";
const std::string kItemTable = kTableDir + "item.csv";

// Polls `condition` until it holds or the time is up; returns its last answer.
bool eventually(const std::function<bool()>& condition, int timeoutMilliseconds = kPatienceMilliseconds,
                int pollMilliseconds = kPollMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
  }
  return true;
}

int occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Exports finished so far: each ends with its result line on standard error.
int exportsDone(const BackgroundTool& tool) { return occurrences(tool.err(), "] exported "); }
// Checks finished so far: each ends with its counts on standard output.
int checksDone(const BackgroundTool& tool) {
  return occurrences(tool.out(), " warnings\n") + occurrences(tool.out(), " warning\n");
}

std::string streams(const BackgroundTool& tool) {
  return "\n--- standard error:\n" + tool.err() + "--- standard output:\n" + tool.out();
}

std::string summary(int errors, int warnings) {
  const auto counted = [](int count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
  };
  return counted(errors, "error") + ", " + counted(warnings, "warning") + "\n";
}

std::string itemsBook(const std::vector<std::vector<XmlCell>>& data) {
  return workbookXml({dataSheet("道具", {"id", "名称"}, data)});
}

std::string lastLine(const std::string& text) {
  const std::size_t end = text.size() > 0 ? text.rfind('\n', text.size() - 2) : std::string::npos;
  return end == std::string::npos ? text : text.substr(end + 1);
}

class WatchE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::makeProjectTrees(dir);
    dir.write(kMap, mappingXml({{"道具", "id", "名称", "item"}}));
    dir.write(kList, "items.xml:道具\n");
    dir.write(kItems, itemsBook({{{"item_1"}, {"木剑"}}}));
  }

  // Starts the watch and waits for its first export and check.
  void startWatch() {
    tool = std::make_unique<BackgroundTool>(LANGEXPORT_EXE, dir.root(), std::vector<std::string>{"watch", "--lang", "en"});
    ASSERT_EQ(tool->failure(), "");
    awaitRuns(1);
  }

  // Waits until `count` exports and their checks have finished.
  void awaitRuns(int count) {
    ASSERT_TRUE(eventually([&] { return exportsDone(*tool) >= count && checksDone(*tool) >= count; }))
        << "waiting for export " << count << streams(*tool);
  }

  // Watches for a while that no further export starts.
  void expectNoMoreRuns(int count) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMilliseconds));
    EXPECT_EQ(exportsDone(*tool), count) << streams(*tool);
  }

  void stop() {
    if (!tool->interrupt()) return;  // the destructor kills it instead
    EXPECT_EQ(tool->waitForExit(kPatienceMilliseconds), 0) << streams(*tool);
  }

  ProjectDir dir;
  std::unique_ptr<BackgroundTool> tool;
};

TEST_F(WatchE2e, EachSaveUpdatesTheTableAndShowsOnlyNewFindings) {
  ASSERT_NO_FATAL_FAILURE(startWatch());
  EXPECT_EQ(dir.read(kItemTable), "Key,Value\nitem_1,木剑\n");
  EXPECT_TRUE(std::regex_search(tool->err(), std::regex(R"(^\[\d\d:\d\d:\d\d\] exporting, then watching for changes)")))
      << streams(*tool);

  const std::string duplicate = duplicateKeyMessage(MessageLanguage::English, "item_1", "item", kItems + ":道具!A4");
  struct Save {
    std::vector<std::vector<XmlCell>> data;
    std::string table;
    std::string resultLine;  // after the time stamp, before the time taken
    std::string changed;     // what follows the export problems (a regular expression)
    std::string checkOutput;
  };
  const std::vector<Save> saves = {
      {{{{"item_1"}, {"铜剑"}}, {{"item_2"}, {"铁盾"}}},
       "Key,Value\nitem_1,铜剑\nitem_2,铁盾\n",
       "exported 1 table, 2 rows",
       R"(; changed: item \+1 -0 ~1)",
       summary(0, 0)},
      // A duplicate key is new: it is shown once.
      {{{{"item_1"}, {"铜剑"}}, {{"item_2"}, {"铁盾"}}, {{"item_1"}, {"金剑"}}},
       "Key,Value\nitem_1,铜剑\nitem_2,铁盾\nitem_1,金剑\n",
       "exported 1 table, 3 rows",
       R"(; changed: item \+1 -0 ~0)",
       kItems + ":道具!A6: error: " + duplicate + "\n" + summary(1, 0)},
      // Still there after the next save: only counted.
      {{{{"item_1"}, {"铜剑"}}, {{"item_2"}, {"银盾"}}, {{"item_1"}, {"金剑"}}},
       "Key,Value\nitem_1,铜剑\nitem_2,银盾\nitem_1,金剑\n",
       "exported 1 table, 3 rows",
       R"(; changed: item \+0 -0 ~1)",
       summary(1, 0)},
      // Mended: said once where it was.
      {{{{"item_1"}, {"铜剑"}}, {{"item_2"}, {"银盾"}}, {{"item_3"}, {"金剑"}}},
       "Key,Value\nitem_1,铜剑\nitem_2,银盾\nitem_3,金剑\n",
       "exported 1 table, 3 rows",
       R"(; changed: item \+1 -1 ~0)",
       "fixed: " + kItems + ":道具!A6: duplicate-key\n" + summary(0, 0)},
  };
  int runs = 1;
  for (const Save& save : saves) {
    const std::string errBefore = tool->err();
    const std::string outBefore = tool->out();
    dir.write(kItems, itemsBook(save.data));
    ASSERT_NO_FATAL_FAILURE(awaitRuns(++runs));
    EXPECT_EQ(dir.read(kItemTable), save.table);
    const std::string err = tool->err().substr(errBefore.size());
    EXPECT_TRUE(std::regex_search(err, std::regex(R"(^\[\d\d:\d\d:\d\d\] 策划脚本/items\.xml changed\n)"))) << err;
    EXPECT_TRUE(std::regex_match(lastLine(err), std::regex(R"(\[\d\d:\d\d:\d\d\] )" + save.resultLine +
                                                           R"( in \d+\.\d\d s; export problems: 0)" + save.changed + "\n")))
        << err;
    EXPECT_EQ(tool->out().substr(outBefore.size()), save.checkOutput);
  }
  stop();
}

// A save as Excel makes it: a lock file, the new workbook written in parts under a temporary
// name, the old one renamed away, the new one renamed over it, the old one removed. The steps
// come a little apart, as Excel's do, yet well within the quiet interval.
// "Save As .xlsx" beside the listed .xml: the twin is said once, when the save makes it, and
// not again when a later save changes the files' times (which its message shows).
TEST_F(WatchE2e, ATwinIsSaidOnceWhenASaveMakesIt) {
  ASSERT_NO_FATAL_FAILURE(startWatch());
  const std::string twinWords = "holds the same workbook in the other format";
  const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
  dir.write("策划脚本/items.xlsx", testkit::zipArchive(testkit::xlsxItems({testkit::XlsxSheet{"道具", rows}})));
  ASSERT_NO_FATAL_FAILURE(awaitRuns(2));
  EXPECT_EQ(occurrences(tool->out(), twinWords), 1) << streams(*tool);
  const std::string outBefore = tool->out();
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // past the times that count as one
  dir.write(kItems, itemsBook({{{"item_1"}, {"铜剑"}}}));
  ASSERT_NO_FATAL_FAILURE(awaitRuns(3));
  EXPECT_EQ(tool->out().substr(outBefore.size()), summary(0, 1)) << streams(*tool);
  stop();
}

TEST_F(WatchE2e, ABurstOfChangesGivesOneExport) {
  ASSERT_NO_FATAL_FAILURE(startWatch());
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); };
  dir.write("策划脚本/~$items.xml", "designer");
  pause();
  {
    std::ofstream saved(dir.at("策划脚本/3A9F1C20"), std::ios::binary);
    const std::string book = itemsBook({{{"item_1"}, {"铜剑"}}});
    for (std::size_t part = 0; part < book.size(); part += book.size() / 3 + 1) {
      saved << book.substr(part, book.size() / 3 + 1) << std::flush;
      pause();
    }
  }
  std::filesystem::rename(dir.at(kItems), dir.at("策划脚本/5B7E2D41.tmp"));
  pause();
  std::filesystem::rename(dir.at("策划脚本/3A9F1C20"), dir.at(kItems));
  pause();
  std::filesystem::remove(dir.at("策划脚本/5B7E2D41.tmp"));
  std::filesystem::remove(dir.at("策划脚本/~$items.xml"));

  ASSERT_NO_FATAL_FAILURE(awaitRuns(2));
  EXPECT_EQ(dir.read(kItemTable), "Key,Value\nitem_1,铜剑\n");
  EXPECT_TRUE(std::regex_search(tool->err(), std::regex(R"(\] 策划脚本/items\.xml changed( \(and \d+ more\))?\n)")))
      << streams(*tool);
  expectNoMoreRuns(2);
  stop();
}

TEST_F(WatchE2e, TheTableFolderAndTemporaryFilesStartNoExport) {
  ASSERT_NO_FATAL_FAILURE(startWatch());
  dir.write(kItemTable, "Key,Value\nedited,by hand\n");
  dir.write(kTableDir + "other.csv", "Key,Value\n");
  dir.write(kTableDir + "old/item.csv", "Key,Value\n");
  dir.write("策划脚本/~$items.xml", "designer");
  dir.write("策划脚本/.~lock.items.xml#", "designer");
  dir.write("策划脚本/items.xml.tmp", "<Workbook/>");
  dir.write("策划脚本/ITEMS.TMP", "<Workbook/>");
  expectNoMoreRuns(1);
  EXPECT_EQ(dir.read(kItemTable), "Key,Value\nedited,by hand\n");

  // Still watching: a save right after is exported alone, and the tables it writes start nothing.
  dir.write(kItems, itemsBook({{{"item_1"}, {"铜剑"}}}));
  ASSERT_NO_FATAL_FAILURE(awaitRuns(2));
  EXPECT_EQ(occurrences(tool->err(), "] 策划脚本/items.xml changed\n"), 1) << streams(*tool);
  EXPECT_EQ(dir.read(kItemTable), "Key,Value\nitem_1,铜剑\n");
  expectNoMoreRuns(2);
  stop();
}

// Workbooks in sub-folders, also in one made while watching: its workbook may land before the
// folder is watched, and still counts.
TEST_F(WatchE2e, SavesInSubFoldersAreExported) {
  dir.write(kMap, mappingXml({{"道具", "id", "名称", "item"}, {"技能", "id", "名称", "skill"}}));
  dir.write(kList, "items.xml:道具\n新/深/skills.xml:技能\n");
  ASSERT_NO_FATAL_FAILURE(startWatch());
  const std::string skills = "策划脚本/新/深/skills.xml";
  const std::string skillTable = kTableDir + "skill.csv";
  EXPECT_FALSE(dir.exists(skillTable));

  dir.write(skills, workbookXml({dataSheet("技能", {"id", "名称"}, {{{"skill_1"}, {"火球"}}})}));
  EXPECT_TRUE(eventually([&] { return dir.read(skillTable) == "Key,Value\nskill_1,火球\n"; })) << streams(*tool);

  dir.write(skills, workbookXml({dataSheet("技能", {"id", "名称"}, {{{"skill_1"}, {"冰箭"}}})}));
  EXPECT_TRUE(eventually([&] { return dir.read(skillTable) == "Key,Value\nskill_1,冰箭\n"; })) << streams(*tool);
  stop();
}

TEST_F(WatchE2e, AnInterruptBetweenExportsEndsAtOnceWithStatus0) {
  if (!testing::canInterruptBackgroundTool()) {
    GTEST_SKIP() << "this system's tests cannot send the tool an interrupt";
  }
  ASSERT_NO_FATAL_FAILURE(startWatch());
  const std::string errBefore = tool->err();
  ASSERT_TRUE(tool->interrupt());
  EXPECT_EQ(tool->waitForExit(kPatienceMilliseconds), 0) << streams(*tool);
  EXPECT_EQ(tool->err(), errBefore);  // nothing more: no export, no status line
  EXPECT_EQ(dir.read(kItemTable), "Key,Value\nitem_1,木剑\n");
}

// The mapping workbook's report has no line end in a plain run; inside a watch it gets one,
// so that the check's lines that follow start on their own.
TEST_F(WatchE2e, AReportWithoutALineEndGetsOne) {
  dir.write(kMap, "<?xml version=\"1.0\"?>\n<Workbook><Worksheet></Workbook>");
  ASSERT_NO_FATAL_FAILURE(startWatch());
  const std::string out = tool->out();
  const std::size_t report = out.find("error: XML syntax error on line 2: ");
  ASSERT_EQ(report, 0u) << streams(*tool);
  const std::size_t end = out.find('\n', report);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(out.substr(0, end).find("language.xml:"), std::string::npos) << "the check's line ran on: " << streams(*tool);
  stop();
}

// Names with line breaks and carriage returns (Alt+Enter in a mapping cell, a list saved with
// CRLF line ends): the export's reports and the check's findings in the watch are one line each.
TEST_F(WatchE2e, NamesWithLineBreaksKeepEveryReportOnOneLine) {
  dir.write(kMap, mappingXml({{"道具", "id", "名称", "sub/道\n具"}, {"道具", "id", "名称", "item"}}));
  dir.write(kList, "items.xml:道具\nmissing\r.xml:道具\n");
  ASSERT_NO_FATAL_FAILURE(startWatch());
  stop();
  const std::string out = tool->out();
  EXPECT_EQ(out.find('\r'), std::string::npos) << streams(*tool);
  EXPECT_NE(out.find("文件打开失败 open 工具库文件/client_csv_config/sub/道\\n具.csv: "), std::string::npos) << streams(*tool);
  EXPECT_NE(out.find("error: open 策划脚本/missing\\r.xml: "), std::string::npos) << streams(*tool);
  EXPECT_NE(out.find("工具库文件/LuaConfig.txt:2: error: the workbook cannot be read: open 策划脚本/missing\\r.xml: "),
            std::string::npos)
      << streams(*tool);
  // Two reports of the export, two findings of the check (the sub-folder's name, the missing
  // workbook), the counts: no line split.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << streams(*tool);
}

// Many tables from big workbooks, so that the export is still writing when the interrupt
// lands: it is abandoned, and every table keeps its old text.
// The watch's export beside another export of the project: it waits for the lock, saying what
// it waits on, exports once it is free, and leaves no lock file in the table folder.
TEST_F(WatchE2e, ItsExportWaitsForAnotherAndLeavesNoLockFile) {
  const std::string lockPath = kTableDir + ".langexport.lock";
  RunLock other;
  bool busy = false;
  ASSERT_TRUE(tryTakeRunLock(testing::utf8Text(dir.at(lockPath)), other, busy).ok());
  ASSERT_TRUE(other.held());
  tool = std::make_unique<BackgroundTool>(LANGEXPORT_EXE, dir.root(), std::vector<std::string>{"watch", "--lang", "en"});
  ASSERT_EQ(tool->failure(), "");
  const std::string waiting = "waiting for another export of this project to finish (it holds " + lockPath + ")\n";
  EXPECT_TRUE(eventually([&] { return tool->err().find(waiting) != std::string::npos; })) << streams(*tool);
  EXPECT_EQ(exportsDone(*tool), 0);
  EXPECT_FALSE(dir.exists(kItemTable));
  releaseRunLock(other);
  awaitRuns(1);
  EXPECT_EQ(dir.read(kItemTable), "Key,Value\nitem_1,木剑\n");
  EXPECT_FALSE(dir.exists(lockPath));
  stop();
}

TEST_F(WatchE2e, AnInterruptDuringAnExportLeavesEveryTableWhole) {
  if (!testing::canInterruptBackgroundTool()) {
    GTEST_SKIP() << "this system's tests cannot send the tool an interrupt";
  }
  constexpr int kBooks = 4;
  constexpr int kTablesPerBook = 6;
  constexpr int kRows = 20000;
  std::vector<testing::MappingRow> mapping;
  std::string list;
  std::vector<std::string> tables;  // the whole table, by mapping
  for (int book = 0; book < kBooks; ++book) {
    const std::string sheet = "大表" + std::to_string(book);
    std::vector<std::string> headers{"id"};
    std::vector<std::vector<XmlCell>> data(kRows);
    for (int row = 0; row < kRows; ++row) data[row].push_back({"key_" + std::to_string(row)});
    for (int column = 0; column < kTablesPerBook; ++column) {
      const std::string header = "文本" + std::to_string(column);
      const std::string name = "big_" + std::to_string(book) + "_" + std::to_string(column);
      headers.push_back(header);
      mapping.push_back({sheet, "id", header, name});
      std::string table = "Key,Value\n";
      for (int row = 0; row < kRows; ++row) {
        const std::string text = "第" + std::to_string(row) + "行的文本 " + name + " 长一点的说明文字";
        data[row].push_back({text});
        table += "key_" + std::to_string(row) + "," + text + "\n";
      }
      tables.push_back(std::move(table));
    }
    dir.write("策划脚本/big" + std::to_string(book) + ".xml", workbookXml({dataSheet(sheet, headers, data)}));
    list += "big" + std::to_string(book) + ".xml:" + sheet + "\n";
  }
  dir.write(kMap, mappingXml(mapping));
  dir.write(kList, list);
  const std::string old = "Key,Value\nold,row\n";
  for (const testing::MappingRow& row : mapping) dir.write(kTableDir + row.tableName + ".csv", old);

  tool = std::make_unique<BackgroundTool>(LANGEXPORT_EXE, dir.root(), std::vector<std::string>{"watch", "--lang", "en"});
  ASSERT_EQ(tool->failure(), "");
  // The first trace line: the export has begun writing its tables.
  ASSERT_TRUE(eventually([&] { return tool->err().find(" big_0_0\n") != std::string::npos; }, kPatienceMilliseconds, 2))
      << streams(*tool);
  ASSERT_TRUE(tool->interrupt());
  EXPECT_EQ(tool->waitForExit(kPatienceMilliseconds), 0) << streams(*tool);

  // Every table old (the export was abandoned), or, had the interrupt come only once the
  // tables were being replaced, every table new: never a mix, never a table cut short.
  int renewed = 0;
  for (std::size_t k = 0; k < mapping.size(); ++k) {
    const std::string table = dir.read(kTableDir + mapping[k].tableName + ".csv").value_or("<missing>");
    EXPECT_TRUE(table == old || table == tables[k]) << mapping[k].tableName << ": " << table.size() << " bytes";
    renewed += table == tables[k] ? 1 : 0;
  }
  const bool abandoned = renewed == 0;
  EXPECT_TRUE(abandoned || renewed == static_cast<int>(mapping.size())) << renewed;
  const std::regex lastExpected(abandoned ? R"(\[\d\d:\d\d:\d\d\] interrupted: the export was abandoned, and no table changed\n)"
                                          : R"(\[\d\d:\d\d:\d\d\] exported \d+ tables?, .*\n)");
  EXPECT_TRUE(std::regex_match(lastLine(tool->err()), lastExpected)) << streams(*tool);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.at(kTableDir))) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, mapping.size()) << "new files or the lock file left behind";
}

}  // namespace
}  // namespace langexport
