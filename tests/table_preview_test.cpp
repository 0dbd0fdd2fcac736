// A look at the export's tables: the same tables, failures and header line as openTable, the
// old table read whole, the new text gathered in memory, and nothing written.
#include "export/table_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/project_dir.h"

namespace langexport {
namespace {

using testing::ProjectDir;
using testing::WorkingDir;

const std::string kFolder = "工具库文件/client_csv_config";

struct TablePreviewTest : ::testing::Test {
  ProjectDir dir;
  WorkingDir cd{dir.root()};
  TableSet tables;
  CsvTable table;
  TablePreviewTest() { testing::makeProjectTrees(dir); }

  std::vector<std::string> folderFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.at(kFolder))) {
      names.push_back(testing::utf8Text(entry.path().filename()));
    }
    return names;
  }
};

TEST_F(TablePreviewTest, GathersTheNewTextBesideTheOldAndWritesNothing) {
  dir.write(kFolder + "/item.csv", "Key,Value\n1,old\n");
  PreviewedText text;
  StagedTable& stage = tableFor(tables, "item");
  ASSERT_TRUE(openPreview(stage, table, text).ok());
  appendLine(table, "1,new\n");
  ASSERT_TRUE(closeTable(table).ok());
  // A second mapping to the same table appends, with no second header line.
  ASSERT_TRUE(openPreview(tableFor(tables, "./item"), table, text).ok());
  appendLine(table, "2,more\n");
  ASSERT_TRUE(closeTable(table).ok());
  EXPECT_EQ(text.oldText, "Key,Value\n1,old\n");
  EXPECT_EQ(text.newText, "Key,Value\n1,new\n2,more\n");
  EXPECT_TRUE(takesNewText(stage));
  EXPECT_EQ(folderFiles(), std::vector<std::string>{"item.csv"});
  EXPECT_EQ(dir.read(kFolder + "/item.csv"), "Key,Value\n1,old\n");
}

TEST_F(TablePreviewTest, GathersPastAWholeWrite) {
  PreviewedText text;
  ASSERT_TRUE(openPreview(tableFor(tables, "big"), table, text).ok());
  const std::string line(1000, 'x');
  std::size_t lines = 0;
  for (; lines * line.size() < 3 * kTableWriteBytes; ++lines) appendLine(table, line);
  ASSERT_TRUE(closeTable(table).ok());
  EXPECT_EQ(text.oldText, "");
  EXPECT_EQ(text.newText.size(), kTableHeader.size() + lines * line.size());
  EXPECT_TRUE(folderFiles().empty());
}

TEST_F(TablePreviewTest, FailsWhereOpenTableFails) {
  // A folder at the table's path, and a table whose sub-folder is not there.
  dir.makeDir(kFolder + "/dir.csv");
  for (const char* name : {"dir", "missing/item"}) {
    TableSet exportTables;
    CsvTable exportTable;
    const Status exported = openTable(tableFor(exportTables, name), exportTable);
    PreviewedText text;
    const Status previewed = openPreview(tableFor(tables, name), table, text);
    EXPECT_FALSE(previewed.ok()) << name;
    EXPECT_EQ(previewed.error, exported.error) << name;
    EXPECT_FALSE(table.isOpen()) << name;
    // The lines of a table that did not open are dropped, as the export drops them.
    appendLine(table, "1,a\n");
    EXPECT_TRUE(closeTable(table).ok());
    EXPECT_EQ(text.newText, "") << name;
  }
}

TEST_F(TablePreviewTest, ReadsAFileWhole) {
  const std::string bytes(3 * (std::size_t{1} << 20) + 17, 'k');
  dir.write(kFolder + "/t.csv", bytes);
  std::string out;
  ASSERT_TRUE(readTableText(systemTableFiles(), kFolder + "/t.csv", 10, out).ok());
  EXPECT_EQ(out, bytes);
  std::string none;
  const Status missing = readTableText(systemTableFiles(), kFolder + "/none.csv", 0, none);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error.rfind("open " + kFolder + "/none.csv: ", 0), 0u) << missing.error;
}

}  // namespace
}  // namespace langexport
