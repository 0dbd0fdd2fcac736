// What a run's replacements are about to change, read back from the old tables and the new
// files between the last new text and the first replacement.
#include "export/table_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/table_commit.h"
#include "rules/problem.h"
#include "tests/support/project_dir.h"

namespace langexport {
namespace {

using testing::ProjectDir;
using testing::WorkingDir;

const std::string kFolder = "工具库文件/client_csv_config";

TEST(TableChanges, ReadBackBeforeTheFirstReplacement) {
  ProjectDir dir;
  WorkingDir cd{dir.root()};
  testing::makeProjectTrees(dir);
  dir.write(kFolder + "/same.csv", "Key,Value\n1,a\n");
  dir.write(kFolder + "/item.csv", "Key,Value\n1,a\n2,b\n");
  dir.write(kFolder + "/kept.csv", "Key,Value\n1,a\n");
  TableSet tables;
  CsvTable table;
  const auto write = [&](const std::string& name, const std::vector<std::string>& lines) {
    ASSERT_TRUE(openTable(tableFor(tables, name), table).ok());
    for (const std::string& line : lines) appendLine(table, line);
    ASSERT_TRUE(closeTable(table).ok());
  };
  write("same", {"1,a\n"});
  write("item", {"1,c\n", "3,d\n"});
  write("fresh", {"1,a\n", "2,b\n"});
  write("kept", {"9,z\n"});
  keepOldText(tables, "kept");

  std::vector<TableChange> changes;
  std::vector<Problem> problems;
  ASSERT_TRUE(commitTables(tables, [&] {
    changes = changesToBePlaced(tables);
    return false;
  }, problems));
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].table, "item");
  EXPECT_FALSE(changes[0].created);
  EXPECT_EQ(changes[0].added, 1u);
  EXPECT_EQ(changes[0].removed, 1u);
  EXPECT_EQ(changes[0].changed, 1u);
  EXPECT_EQ(changes[1].table, "fresh");
  EXPECT_TRUE(changes[1].created);
  EXPECT_EQ(changes[1].keys, 2u);
  // And then they were replaced, as ever.
  EXPECT_EQ(dir.read(kFolder + "/item.csv"), "Key,Value\n1,c\n3,d\n");
  EXPECT_EQ(dir.read(kFolder + "/kept.csv"), "Key,Value\n1,a\n");
}

}  // namespace
}  // namespace langexport
