#include "export/csv_table.h"
#include "export/table_commit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/table_path.h"
#include "project/problem.h"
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
  for (const char* name : {"item_cn", "sub/道具", "", "a.csv"}) EXPECT_EQ(tableNameOf(tablePath(name)), name);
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
  TableSet tables;
  CsvTable t;
  TableTest() { testing::makeProjectTrees(dir); }
  std::string table(std::string_view tableName) { return dir.read(tableFile(tableName)).value_or("<missing>"); }

  // One mapping's lines into the table; the open's failure text, empty when it opened.
  std::string exportLines(const std::string& tableName, const std::vector<std::string>& lines) {
    const Status opened = openTable(tableFor(tables, tableName), t);
    for (const std::string& line : lines) appendLine(t, line);
    EXPECT_TRUE(closeTable(t).ok());
    return opened.error;
  }

  // Everything in the table folder (and its sub-folders) that is not a table or the lock.
  std::vector<std::string> strayFiles() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.at("工具库文件/client_csv_config"))) {
      const std::string name = testing::utf8Text(entry.path().filename());
      if (entry.is_regular_file() && !name.ends_with(".csv")) found.push_back(name);
    }
    return found;
  }

  bool commit() {
    std::vector<Problem> problems;
    const bool done = commitTables(tables, nullptr, problems);
    EXPECT_TRUE(problems.empty()) << problemText(problems.front());
    return done;
  }
};

TEST_F(TableTest, NewTextTakesTheTablesPlaceOnlyAtTheEnd) {
  dir.write(tableFile("t"), "Key,Value\nold,line\n");
  EXPECT_EQ(exportLines("t", {"a,1\n"}), "");
  EXPECT_EQ(exportLines("t", {"b,2\n"}), "");
  EXPECT_EQ(table("t"), "Key,Value\nold,line\n");  // a reader sees the old table until the end
  EXPECT_EQ(exportLines("new", {"x,y\n"}), "");
  EXPECT_FALSE(dir.exists(tableFile("new")));
  EXPECT_TRUE(commit());
  EXPECT_EQ(table("t"), "Key,Value\na,1\nb,2\n");
  EXPECT_EQ(table("new"), "Key,Value\nx,y\n");
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(TableTest, AMappingWithNoRowsStillBeginsTheTable) {
  dir.write(tableFile("t"), "Key,Value\nold,line\n");
  EXPECT_EQ(exportLines("t", {}), "");
  EXPECT_TRUE(commit());
  EXPECT_EQ(table("t"), "Key,Value\n");
}

TEST_F(TableTest, TwoTextsForOneFileAreOneTable) {
  dir.makeDir("工具库文件/client_csv_config/sub");
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "table there before" : "new table");
    TableSet fresh;
    std::swap(tables, fresh);
    if (existing) dir.write(tableFile("sub/t"), "Key,Value\nold\n");
    const std::vector<std::string> names = {"sub/t", "./sub/t", "sub//t", "sub/./t"};
    for (const std::string& tableName : names) EXPECT_EQ(exportLines(tableName, {tableName + "\n"}), "");
    EXPECT_TRUE(commit());
    EXPECT_EQ(table("sub/t"), "Key,Value\nsub/t\n./sub/t\nsub//t\nsub/./t\n");
  }
}

TEST_F(TableTest, MissingFolderFailsTheOpenEveryTime) {
  for (int mapping = 0; mapping < 2; ++mapping) {
    EXPECT_EQ(testing::withPosixReasons(exportLines("nofolder/t", {"a,1\n"})),
              "open 工具库文件/client_csv_config/nofolder/t.csv: No such file or directory");
  }
  EXPECT_TRUE(commit());
  EXPECT_FALSE(dir.exists("工具库文件/client_csv_config/nofolder"));
}

TEST_F(TableTest, AFolderAtTheTablesPathIsReportedAndKept) {
  dir.makeDir(tableFile("t"));
  EXPECT_NE(exportLines("t", {"a,1\n"}), "");
  EXPECT_TRUE(commit());
  EXPECT_TRUE(std::filesystem::is_directory(dir.at(tableFile("t"))));
  EXPECT_TRUE(strayFiles().empty());
}

// Old and new texts that agree for a while: every byte of the new one arrives, whether it is
// longer, shorter or differs early or late (past a whole write), and only a change writes.
TEST_F(TableTest, ComparesWithTheOldTextAndWritesOnlyAChange) {
  std::vector<std::string> lines;
  for (int row = 0; row < 60000; ++row) {
    lines.push_back("key" + std::to_string(row) + ",道具名称" + std::string(static_cast<std::size_t>(row % 37), 'x') + "\n");
  }
  // Lines longer than the room left, and than a whole write.
  for (std::size_t size : {std::size_t{70000}, 3 * kTableWriteBytes, std::size_t{5}}) lines.push_back(std::string(size - 1, 'y') + "\n");
  std::string all(kTableHeader);
  for (const std::string& line : lines) all += line;
  ASSERT_GT(all.size(), 4 * kTableWriteBytes);

  struct Case {
    const char* name;
    std::string old;
  };
  std::string changedLate = all;
  changedLate[all.size() - 10] = 'z';
  std::string changedEarly = all;
  changedEarly[12] = 'z';
  const std::vector<Case> cases = {
      {"none", ""}, {"empty", "<empty>"}, {"same", all}, {"longer", all + "more,lines\n"},
      {"shorter", all.substr(0, all.size() / 2)}, {"late change", changedLate}, {"early change", changedEarly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableSet fresh;
    std::swap(tables, fresh);
    std::filesystem::remove(dir.at(tableFile("big")));
    if (!c.old.empty()) dir.write(tableFile("big"), c.old == "<empty>" ? "" : c.old);
    const auto before = c.old.empty() ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(dir.at(tableFile("big")));
    EXPECT_EQ(exportLines("big", {lines.begin(), lines.begin() + 30000}), "");
    EXPECT_EQ(exportLines("big", {lines.begin() + 30000, lines.end()}), "");
    EXPECT_EQ(t.pending.size(), 0u);
    const bool unchanged = c.old == all;
    // Until the end, only a difference starts a new file.
    EXPECT_EQ(tables.tables.front().newPath.empty(), c.old.starts_with(all));
    EXPECT_TRUE(commit());
    EXPECT_TRUE(table("big") == all);
    if (unchanged) {
      EXPECT_EQ(std::filesystem::last_write_time(dir.at(tableFile("big"))), before);
    }
    EXPECT_TRUE(strayFiles().empty());
  }
}

TEST_F(TableTest, AbandonedRunLeavesEveryTableAsItWas) {
  dir.write(tableFile("a"), "Key,Value\nold,a\n");
  exportLines("a", {"new,a\n"});
  exportLines("b", {"new,b\n"});
  std::vector<Problem> problems;
  EXPECT_FALSE(commitTables(tables, [] { return true; }, problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(table("a"), "Key,Value\nold,a\n");
  EXPECT_FALSE(dir.exists(tableFile("b")));
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(TableTest, KeptTablesKeepTheirOldTextAndNewOnesAreWritten) {
  dir.write(tableFile("shared"), "Key,Value\nold,line\n");
  EXPECT_TRUE(keepOldText(tables, "shared"));
  EXPECT_FALSE(keepOldText(tables, "fresh"));
  exportLines("shared", {"other,book\n"});
  exportLines("fresh", {"other,book\n"});
  EXPECT_TRUE(commit());
  EXPECT_EQ(table("shared"), "Key,Value\nold,line\n");
  EXPECT_EQ(table("fresh"), "Key,Value\nother,book\n");
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(TableTest, KilledRunsLeftoversAreSweptUnderTheLockOnly) {
  dir.write("工具库文件/client_csv_config/.langexport-3-999.new", "Key,Value\nhalf");
  dir.write("工具库文件/client_csv_config/notes.new", "a file of someone else's");
  sweepLeftovers(tables, "工具库文件/client_csv_config/");
  EXPECT_TRUE(dir.exists("工具库文件/client_csv_config/.langexport-3-999.new"));
  tables.sweepLeftovers = true;
  sweepLeftovers(tables, "工具库文件/client_csv_config/");
  EXPECT_FALSE(dir.exists("工具库文件/client_csv_config/.langexport-3-999.new"));
  EXPECT_TRUE(dir.exists("工具库文件/client_csv_config/notes.new"));
}

#ifndef _WIN32
TEST_F(TableTest, LinksAndPermissions) {
  // A link at a table's path is replaced, never written through; its target keeps its bytes.
  dir.write(tableFile("sibling"), "Key,Value\nsibling,row\n");
  dir.write("outside.txt", "not a table");
  std::filesystem::create_symlink("sibling.csv", dir.at(tableFile("to_sibling")));
  std::filesystem::create_symlink("../../outside.txt", dir.at(tableFile("to_outside")));
  std::filesystem::create_symlink("../../nowhere.txt", dir.at(tableFile("dangling")));
  // A table with a second name is written in place, so both names see the new text.
  dir.write(tableFile("linked"), "Key,Value\nold\n");
  std::filesystem::create_hard_link(dir.at(tableFile("linked")), dir.at("second_name.csv"));
  // A replaced table keeps its permission bits.
  dir.write(tableFile("private"), "Key,Value\nold\n");
  std::filesystem::permissions(dir.at(tableFile("private")), std::filesystem::perms(0640));
  for (const char* name : {"to_sibling", "to_outside", "dangling", "linked", "private"}) {
    EXPECT_EQ(exportLines(name, {std::string(name) + ",new\n"}), "") << name;
  }
  EXPECT_TRUE(commit());
  for (const char* name : {"to_sibling", "to_outside", "dangling", "linked", "private"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(dir.at(tableFile(name)))) << name;
    EXPECT_EQ(table(name), "Key,Value\n" + std::string(name) + ",new\n");
  }
  EXPECT_EQ(table("sibling"), "Key,Value\nsibling,row\n");
  EXPECT_EQ(dir.read("outside.txt"), "not a table");
  EXPECT_FALSE(dir.exists("nowhere.txt"));
  EXPECT_EQ(dir.read("second_name.csv"), "Key,Value\nlinked,new\n");
  EXPECT_EQ(std::filesystem::status(dir.at(tableFile("private"))).permissions(), std::filesystem::perms(0640));
  EXPECT_TRUE(strayFiles().empty());
}
#endif

}  // namespace
}  // namespace langexport
