#include "export/csv_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/table_path.h"
#include "tests/support/project_dir.h"
#include "tests/support/system_reasons.h"

namespace langexport {
namespace {

using testing::ProjectDir;
using testing::WorkingDir;

std::string tableFile(std::string_view tableName) { return "工具库文件/client_csv_config/" + std::string(tableName) + ".csv"; }

TEST(TablePath, ConcatenatesFolderNameAndExtension) {
  EXPECT_EQ(tablePath("item_cn"), "工具库文件/client_csv_config/item_cn.csv");
  EXPECT_EQ(tablePath("sub/道具"), "工具库文件/client_csv_config/sub/道具.csv");
  EXPECT_EQ(tablePath(""), "工具库文件/client_csv_config/.csv");
}

TEST(TablePath, RefusesNamesLeavingTheFolder) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"item", true},          {"", true},            {"sub/item", true},       {"sub\\item", true},
      {"./item", true},        {".hidden", true},     {"a..b", true},           {"..a", true},
      {"a.", true},            {"x/./y", true},       {"../item", false},       {"..\\item", false},
      {"sub/../../x", false},  {"sub\\..", false},    {"..", false},            {"/etc/passwd", false},
      {"\\item", false},       {"\\\\server\\s\\x", false}, {"//server/s/x", false}, {"C:\\x", false},
      {"c:x", false},          {"sub/.. /x", false},  {"sub/.../x", false},     {"1:x", true},
  };
  for (const auto& [tableName, allowed] : cases) EXPECT_EQ(tableNameStaysInside(tableName), allowed) << tableName;
}

struct TableTest : ::testing::Test {
  ProjectDir dir;
  WorkingDir cd{dir.root()};
  TableTest() { testing::makeProjectTrees(dir); }
  std::string table(std::string_view tableName) { return dir.read(tableFile(tableName)).value_or("<missing>"); }
};

TEST_F(TableTest, BeginsOncePerRunAndAppends) {
  dir.write(tableFile("t"), "Key,Value\nold,line\n");
  BegunTables begunTables;
  beginTableOnce(begunTables, "t");
  EXPECT_EQ(table("t"), "Key,Value\n");  // an earlier run's lines are cut back
  CsvTable t;
  ASSERT_TRUE(openTableForAppend(tablePath("t"), t).ok());
  appendLine(t, "a,1\n");
  EXPECT_TRUE(closeTable(t).ok());
  beginTableOnce(begunTables, "t");
  ASSERT_TRUE(openTableForAppend(tablePath("t"), t).ok());
  appendLine(t, "b,2\n");
  EXPECT_TRUE(closeTable(t).ok());
  EXPECT_EQ(table("t"), "Key,Value\na,1\nb,2\n");
}

TEST_F(TableTest, TwoTextsForOneFileBeginItOnce) {
  dir.makeDir("工具库文件/client_csv_config/sub");
  BegunTables begunTables;
  const std::vector<std::string> names = {"sub/t", "./sub/t", "sub//t", "sub/./t", "sub\\t"};
  for (const std::string& tableName : names) {
    beginTableOnce(begunTables, tableName);
    CsvTable t;
    Status opened = openTableForAppend(tablePath(tableName), t);
    if (!opened.ok()) continue;  // "sub\t" is another name where "\" is no separator
    appendLine(t, tableName + "\n");
    EXPECT_TRUE(closeTable(t).ok());
  }
  const std::string written = table("sub/t");
  EXPECT_EQ(written.rfind("Key,Value\nsub/t\n./sub/t\nsub//t\nsub/./t\n", 0), 0u) << written;
}

TEST_F(TableTest, MissingFolderFailsTheOpenOnly) {
  BegunTables begunTables;
  beginTableOnce(begunTables, "nofolder/t");
  CsvTable t;
  Status opened = openTableForAppend(tablePath("nofolder/t"), t);
  EXPECT_EQ(testing::withPosixReasons(opened.error),
            "open 工具库文件/client_csv_config/nofolder/t.csv: No such file or directory");
  appendLine(t, "a,1\n");
  EXPECT_TRUE(closeTable(t).ok());
  EXPECT_FALSE(dir.exists("工具库文件/client_csv_config/nofolder"));
}

TEST_F(TableTest, OpenNeverCreates) {
  CsvTable t;
  EXPECT_FALSE(openTableForAppend(tablePath("t"), t).ok());
  EXPECT_FALSE(dir.exists(tableFile("t")));
}

TEST_F(TableTest, LargeTablesKeepEveryByte) {
  BegunTables begunTables;
  beginTableOnce(begunTables, "big");
  CsvTable t;
  ASSERT_TRUE(openTableForAppend(tablePath("big"), t).ok());
  std::string expected(kTableHeader);
  for (int row = 0; row < 100000; ++row) {
    std::string line = "key" + std::to_string(row) + ",道具名称" + std::string(static_cast<std::size_t>(row % 37), 'x') + "\n";
    appendLine(t, line);
    expected += line;
    EXPECT_LT(t.pending.size(), kTableWriteBytes);
  }
  // Lines longer than the room left, and than a whole write.
  for (std::size_t size : {std::size_t{70000}, 3 * kTableWriteBytes, std::size_t{5}}) {
    std::string line = std::string(size - 1, 'y') + "\n";
    appendLine(t, line);
    expected += line;
    EXPECT_LT(t.pending.size(), kTableWriteBytes);
  }
  EXPECT_TRUE(closeTable(t).ok());
  EXPECT_GT(expected.size(), 2 * kTableWriteBytes);
  EXPECT_EQ(table("big"), expected);
}

TEST(TableWrite, FailedWriteIsReportedOnceAtClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device here";
  CsvTable t;
  ASSERT_TRUE(openTableForAppend("/dev/full", t).ok());
  for (int row = 0; row < 200000; ++row) appendLine(t, "key,some value text\n");
  EXPECT_TRUE(t.pending.empty());  // lines after a failed write are dropped
  const std::string failure = closeTable(t).error;
  EXPECT_EQ(failure.rfind("write /dev/full: ", 0), 0u) << failure;
  EXPECT_GT(failure.size(), std::string("write /dev/full: ").size());
  EXPECT_FALSE(t.file.isOpen());
  // The short tail that only the close writes is reported too.
  ASSERT_TRUE(openTableForAppend("/dev/full", t).ok());
  appendLine(t, "key,value\n");
  EXPECT_EQ(closeTable(t).error, failure);
}

}  // namespace
}  // namespace langexport
