// The built tool under a hard limit on its address space: a workbook that does not fit is
// reported by name and kept out of the tables like an unreadable one while the run goes on, a
// mapping workbook that does not fit ends the run with one line, and nothing ends in an abort;
// and a project of many workbooks, with eight loaders, runs within four times its budget.
// Only the Release build on POSIX runs these: a sanitizer's shadow memory does not fit any
// limit worth testing, and Windows has no such limit for a child.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "project/decode_by_content.h"
#include "project/memory_budget.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/workbook_xml.h"
#include "testkit/deflate_repeat.h"
#include "testkit/xlsx_twin.h"
#include "testkit/zip_writer.h"
#include "workbook/kept_content.h"

namespace langexport {
namespace {

using testing::ProjectDir;

const std::string kMap = "策划脚本/clientConfig/language.xml";
const std::string kMapXlsx = "策划脚本/clientConfig/language.xlsx";
const std::string kItems = "工具库文件/client_csv_config/item.csv";
const std::string kSkills = "工具库文件/client_csv_config/skill.csv";
constexpr unsigned long long kMiB = 1024ull * 1024;

// The address space the tool gets in these tests: far more than a small project needs, far
// less than the large texts below.
constexpr unsigned long long kLimit = 512 * kMiB;
constexpr unsigned int kSeconds = 20;

// Skips the test where the tool cannot be held to a limit, saying why.
#define LANGEXPORT_NEED_LIMITS()                                                      \
  do {                                                                              \
    std::string why;                                                                \
    if (!testing::canLimitTool(why)) GTEST_SKIP() << why;                           \
    if (!kReleaseBuild) GTEST_SKIP() << "memory limits are tested in the Release build only"; \
  } while (false)

#ifdef NDEBUG
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

// An .xlsx workbook of one worksheet `sheet` laid out as the project's (title, header "id" and
// "名称", type row) whose one data row holds the key "k" and a text of `textBytes` bytes, made
// of a few repeated letters.
std::string workbookWithLongText(const std::string& sheet, std::uint64_t textBytes) {
  const std::string marker = "@@TEXT@@";
  auto cell = [](const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
  };
  const std::string sheetData = "<row r=\"1\">" + cell("A1", "说明") + "</row><row r=\"2\">" + cell("A2", "id") +
                                cell("B2", "名称") + "</row><row r=\"3\">" + cell("A3", "string") +
                                "</row><row r=\"4\">" + cell("A4", "k") + cell("B4", marker) + "</row>";
  std::vector<testkit::ZipItem> items = testkit::xlsxItems({testkit::XlsxSheet{sheet, sheetData}});
  for (testkit::ZipItem& item : items) {
    const std::size_t at = item.bytes.find(marker);
    if (at == std::string::npos) continue;
    testkit::RepeatedText text{item.bytes.substr(0, at), "abcdef", textBytes / 6,
                               item.bytes.substr(at + marker.size())};
    item = testkit::repeatedItem(item.name, text);
  }
  return testkit::zipArchive(items);
}

void writeProject(const ProjectDir& dir) {
  testing::makeProjectTrees(dir);
  dir.write(kMap, testing::mappingXml({{"道具", "id", "名称", "item"}, {"技能", "id", "名称", "skill"}}));
  dir.write("工具库文件/LuaConfig.txt", "big.xlsx:技能\nitems.xml:道具\n");
  dir.write("策划脚本/items.xml",
            testing::workbookXml({testing::dataSheet("道具", {"id", "名称"}, {{{"1"}, {"木剑"}}})}));
  dir.write(kItems, "Key,Value\nold,item\n");
  dir.write(kSkills, "Key,Value\nold,skill\n");
}

TEST(MemoryLimits, WorkbookThatDoesNotFitIsReportedAndTheRunGoesOn) {
  LANGEXPORT_NEED_LIMITS();
  // One text larger than the limit, and one that fits once but not with its copies.
  for (const std::uint64_t textBytes : {600 * kMiB, 300 * kMiB}) {
    SCOPED_TRACE(textBytes);
    ProjectDir dir;
    writeProject(dir);
    dir.write("策划脚本/big.xlsx", workbookWithLongText("技能", textBytes));
    const testing::ToolRun run = testing::runToolWithin(LANGEXPORT_EXE, dir.root(), {}, {kLimit, kSeconds});
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.out,
              "error: 策划脚本/big.xlsx: not enough memory to read it\n"
              "note: the tables that 策划脚本/big.xlsx feeds keep their old text: " +
                  kSkills + "\n");
    EXPECT_EQ(dir.read(kSkills), "Key,Value\nold,skill\n");
    EXPECT_EQ(dir.read(kItems), "Key,Value\n1,木剑\n");

    const testing::ToolRun check = testing::runToolWithin(LANGEXPORT_EXE, dir.root(), {"check"}, {kLimit, kSeconds});
    ASSERT_TRUE(check.failure.empty()) << check.failure;
    EXPECT_EQ(check.exitStatus, 1) << check.err;
    EXPECT_EQ(check.out.rfind("工具库文件/LuaConfig.txt:1: error: the workbook cannot be read: 策划脚本/big.xlsx: not "
                              "enough memory to read it; ",
                              0),
              0u)
        << check.out;
    EXPECT_NE(check.out.find("\n1 error, 0 warnings\n"), std::string::npos) << check.out;
  }
}

TEST(MemoryLimits, MappingWorkbookThatDoesNotFitEndsTheRun) {
  LANGEXPORT_NEED_LIMITS();
  ProjectDir dir;
  writeProject(dir);
  dir.write(kMapXlsx, workbookWithLongText("language", 600 * kMiB));
  std::filesystem::remove(dir.at(kMap));
  const testing::ToolRun run = testing::runToolWithin(LANGEXPORT_EXE, dir.root(), {}, {kLimit, kSeconds});
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_EQ(run.out, "error: " + kMapXlsx + ": not enough memory to read it");
  EXPECT_EQ(dir.read(kSkills), "Key,Value\nold,skill\n");
  EXPECT_EQ(dir.read(kItems), "Key,Value\nold,item\n");

  const testing::ToolRun check = testing::runToolWithin(LANGEXPORT_EXE, dir.root(), {"check"}, {kLimit, kSeconds});
  ASSERT_TRUE(check.failure.empty()) << check.failure;
  EXPECT_EQ(check.exitStatus, 1) << check.err;
  EXPECT_EQ(check.out.rfind(kMapXlsx + ": error: the mapping workbook cannot be read: " + kMapXlsx +
                                ": not enough memory to read it; nothing is exported; ",
                            0),
            0u)
      << check.out;
}

// Whether `done` holds within the time limit, asked every 20 ms.
bool eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(MemoryLimits, WatchReportsAWorkbookThatDoesNotFitAndGoesOnToTheNextSave) {
  LANGEXPORT_NEED_LIMITS();
  ProjectDir dir;
  writeProject(dir);
  dir.write("策划脚本/big.xlsx", workbookWithLongText("技能", 600 * kMiB));
  testing::BackgroundTool tool(LANGEXPORT_EXE, dir.root(), {"watch", "--lang", "en"}, {kLimit, 0});
  ASSERT_EQ(tool.failure(), "");
  const std::string report = "error: 策划脚本/big.xlsx: not enough memory to read it\n";
  ASSERT_TRUE(eventually([&] { return tool.out().find(" warnings\n") != std::string::npos; })) << tool.out() << tool.err();
  EXPECT_EQ(tool.out().find(report), 0u) << tool.out();
  EXPECT_NE(tool.out().find("the workbook cannot be read: 策划脚本/big.xlsx: not enough memory to read it"),
            std::string::npos)
      << tool.out();
  EXPECT_EQ(dir.read(kSkills), "Key,Value\nold,skill\n");
  // The next save makes it small: exported then.
  dir.write("策划脚本/big.xlsx", workbookWithLongText("技能", 12));
  ASSERT_TRUE(eventually([&] { return dir.read(kSkills) == "Key,Value\nk,abcdefabcdef\n"; }))
      << tool.out() << tool.err();
  EXPECT_TRUE(tool.interrupt());
  EXPECT_EQ(tool.waitForExit(static_cast<int>(kSeconds) * 1000), 0) << tool.out() << tool.err();
}

// Workbook `k` of the many-workbook project: worksheet 技能 of `rows` data rows, as XML
// Spreadsheet 2003 or (every third) as .xlsx.
std::string manyBooksWorkbook(int k, int rows) {
  std::vector<std::vector<testing::XmlCell>> data;
  for (int row = 0; row < rows; ++row) {
    // Built by appending: GCC 12 warns falsely on "k" + std::to_string(k).
    std::string key = "k";
    key.append(std::to_string(k)).append("_").append(std::to_string(row));
    std::string text = "技能说明，第";
    text.append(std::to_string(row)).append("行：造成伤害并附带减速效果");
    data.push_back({{key}, {text}});
  }
  const std::vector<testing::XmlSheet> sheets{testing::dataSheet("技能", {"id", "名称"}, data)};
  return k % 3 == 2 ? testkit::zipArchive(testkit::xlsxTwin(sheets)) : testing::workbookXml(sheets);
}

TEST(MemoryLimits, ManyWorkbooksWithEightLoadersRunWithinFourTimesTheBudget) {
  LANGEXPORT_NEED_LIMITS();
  ProjectDir dir;
  writeProject(dir);
  std::string list = "items.xml:道具\n";
  std::uint64_t largestKept = 0;
  for (int k = 0; k < 48; ++k) {
    std::string name = "books/b";
    name.append(std::to_string(k)).append(k % 3 == 2 ? ".xlsx" : ".xml");
    const std::string bytes = manyBooksWorkbook(k, 2000 + 500 * (k % 5));
    dir.write("策划脚本/" + name, bytes);
    list += name + ":技能\n";
    Workbook book;
    ASSERT_TRUE(decodeByContent(bytes, book).ok()) << name;
    largestKept = std::max(largestKept, keptContentBytes(book, bytes));
  }
  dir.write("工具库文件/LuaConfig.txt", list);
  const unsigned long long limit = 4 * memoryBudgetBytes(largestKept);
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"check"}}) {
    testing::setToolEnvironment("LANGEXPORT_LOADERS", "1");
    const testing::ToolRun plain = testing::runTool(LANGEXPORT_EXE, dir.root(), args);
    const std::string plainSkills = dir.read(kSkills).value_or("");
    testing::setToolEnvironment("LANGEXPORT_LOADERS", "8");
    const testing::ToolRun limited = testing::runToolWithin(LANGEXPORT_EXE, dir.root(), args, {limit, kSeconds});
    testing::setToolEnvironment("LANGEXPORT_LOADERS", "");
    ASSERT_TRUE(limited.failure.empty()) << limited.failure;
    EXPECT_EQ(limited.exitStatus, plain.exitStatus) << limited.out << limited.err;
    EXPECT_EQ(limited.out, plain.out);
    EXPECT_EQ(limited.out.find("not enough memory"), std::string::npos) << limited.out;
    EXPECT_EQ(dir.read(kSkills).value_or(""), plainSkills);
    EXPECT_NE(plainSkills.find("k47_2999,"), std::string::npos);
  }
}

}  // namespace
}  // namespace langexport
