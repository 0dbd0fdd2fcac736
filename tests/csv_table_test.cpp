#include "export/csv_table.h"
#include "export/table_commit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "rules/problem.h"
#include "tests/support/failing_files.h"
#include "tests/support/project_dir.h"
#include "tests/support/system_reasons.h"
#include "tests/support/test_random.h"

namespace langexport {
namespace {

using testing::ProjectDir;
using testing::WorkingDir;

// Spells the path out instead of calling tablePath, so tests that look at files through it do not
// depend on the function checked below.
std::string tableFile(std::string_view tableName) { return "工具库文件/client_csv_config/" + std::string(tableName) + ".csv"; }

// Declaration order counts: cd needs dir.root(), and on destruction t and tables go first, then
// cd, then dir.
struct TableTest : ::testing::Test {
  ProjectDir dir;
  WorkingDir cd{dir.root()};
  TableSet tables;
  // Reused by each exportLines call, so a table has to be closed before the next one is opened.
  CsvTable t;
  TableTest() { testing::makeProjectTrees(dir); }
  // The "<missing>" text keeps an absent file apart from an empty one in comparisons.
  std::string table(std::string_view tableName) { return dir.read(tableFile(tableName)).value_or("<missing>"); }

  // One mapping's lines into the table; the open's failure text, empty when it opened.
  std::string exportLines(const std::string& tableName, const std::vector<std::string>& lines) {
    // Lines are appended and the table closed even when the open failed, so both calls must put up
    // with a table that never opened, and the close must still report success. The caller sees
    // only the open's error.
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
      // Only the ending of a regular file's name decides, so a folder at a table's path is not
      // counted.
      if (entry.is_regular_file() && !name.ends_with(".csv")) found.push_back(name);
    }
    return found;
  }

  bool commit() {
    std::vector<Problem> problems;
    const bool done = commitTables(tables, nullptr, problems);
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problemText(problems.front());
    return done;
  }
};

// The second mapping's line follows the first under a single header, and neither the old file nor
// the folder shows anything until the commit.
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

// Opening a table is enough to replace its old rows: with no lines appended, the header alone is
// written.
TEST_F(TableTest, AMappingWithNoRowsStillBeginsTheTable) {
  dir.write(tableFile("t"), "Key,Value\nold,line\n");
  EXPECT_EQ(exportLines("t", {}), "");
  EXPECT_TRUE(commit());
  EXPECT_EQ(table("t"), "Key,Value\n");
}

// All four spellings must lead to one entry in the set, or the file could not hold the four lines
// in order under one header. It is tried with and without an existing file, since a file that is
// not there yet cannot be used to tell that two paths are the same.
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

// The second mapping must get the same error as the first, although the set has already met this
// table. The failure belongs to the open: the commit still succeeds, reports no problem and does
// not create the folder.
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
  // Row lengths change with row % 37, so line ends fall at shifting places relative to the write
  // size.
  for (int row = 0; row < 60000; ++row) {
    lines.push_back("key" + std::to_string(row) + ",道具名称" + std::string(static_cast<std::size_t>(row % 37), 'x') + "\n");
  }
  // Lines longer than the room left, and than a whole write.
  for (std::size_t size : {std::size_t{70000}, 3 * kTableWriteBytes, std::size_t{5}}) lines.push_back(std::string(size - 1, 'y') + "\n");
  std::string all(kTableHeader);
  for (const std::string& line : lines) all += line;
  // Guards the cases below: with a shorter text, an early and a late change could fall within the
  // same write.
  ASSERT_GT(all.size(), 4 * kTableWriteBytes);

  struct Case {
    const char* name;
    // "" means no file at all, "<empty>" a file of zero bytes.
    std::string old;
  };
  std::string changedLate = all;
  // The text ends in "yyyyy\nyyyy\n", so the tenth byte from the end is a 'y' and really changes.
  changedLate[all.size() - 10] = 'z';
  std::string changedEarly = all;
  // The header "Key,Value\n" takes bytes 0 to 9, so byte 12 is the 'y' of "key0" in the first row.
  changedEarly[12] = 'z';
  const std::vector<Case> cases = {
      {"none", ""}, {"empty", "<empty>"}, {"same", all}, {"longer", all + "more,lines\n"},
      {"shorter", all.substr(0, all.size() / 2)}, {"late change", changedLate}, {"early change", changedEarly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableSet fresh;
    std::swap(tables, fresh);
    // Removes the table committed by the previous case, which would otherwise serve as the old
    // text of "none".
    std::filesystem::remove(dir.at(tableFile("big")));
    if (!c.old.empty()) dir.write(tableFile("big"), c.old == "<empty>" ? "" : c.old);
    const auto before = c.old.empty() ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(dir.at(tableFile("big")));
    // Splitting the rows over two mappings makes the comparison with the old text carry on across
    // a close and a reopen.
    EXPECT_EQ(exportLines("big", {lines.begin(), lines.begin() + 30000}), "");
    EXPECT_EQ(exportLines("big", {lines.begin() + 30000, lines.end()}), "");
    EXPECT_EQ(t.pending.size(), 0u);
    const bool unchanged = c.old == all;
    // Until the end, only a difference starts a new file.
    EXPECT_EQ(tables.tables.front().newPath.empty(), c.old.starts_with(all));
    EXPECT_TRUE(commit());
    // Compared inside EXPECT_TRUE, so a failure does not print both large texts.
    EXPECT_TRUE(table("big") == all);
    if (unchanged) {
      // An equal write time shows that the old file was left alone, not rewritten with the same
      // bytes.
      EXPECT_EQ(std::filesystem::last_write_time(dir.at(tableFile("big"))), before);
    }
    EXPECT_TRUE(strayFiles().empty());
  }
}

// A callback that returns true stops the commit. That is not a problem to report: the result is
// false, the list stays empty and the pending new texts are gone.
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

// keepOldText is called before the exports and tells whether there was an old table to keep. Lines
// for "shared" are then dropped, while "fresh" has nothing to keep and is written as usual.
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

// The commit through a twin of the file calls that fails one chosen call.
struct CommitFaultTest : TableTest {
  testing::FailingFiles twin;
  TableFileSystem twinFiles = twin.files();
  CommitFaultTest() {
    tables.files = &twinFiles;
    tables.sweepLeftovers = true;
  }

  // What the commit reported, each problem's text.
  std::vector<std::string> commitReports() {
    std::vector<Problem> problems;
    EXPECT_TRUE(commitTables(tables, nullptr, problems));
    std::vector<std::string> texts;
    for (const Problem& problem : problems) texts.push_back(problemText(problem));
    return texts;
  }
};

// Replacing one table fails after the others were checked: those before it are new, it and
// those after are old, and one report names them; the next run replaces them.
TEST_F(CommitFaultTest, AReplacementFailingMidwayStopsTheRestAndNamesThem) {
  const std::vector<std::string> names = {"a", "b", "same", "c", "d"};
  for (const std::string& name : names) dir.write(tableFile(name), "Key,Value\nold\n");
  dir.write(tableFile("same"), "Key,Value\nsame\n");
  twin.failReplaceAt = 2;
  for (const std::string& name : names) EXPECT_EQ(exportLines(name, {name + "\n"}), "");
  EXPECT_EQ(commitReports(), std::vector<std::string>{"error: replace " + tableFile("b") + ": " +
                                                      testing::kInjectedReason + "; not replaced: " + tableFile("c") +
                                                      ", " + tableFile("d") + "\n"});
  EXPECT_EQ(twin.replaced, (std::vector<std::string>{tableFile("a"), tableFile("b")}));
  EXPECT_EQ(table("a"), "Key,Value\na\n");
  for (const char* name : {"b", "c", "d"}) EXPECT_EQ(table(name), "Key,Value\nold\n") << name;
  EXPECT_EQ(table("same"), "Key,Value\nsame\n");
  EXPECT_TRUE(strayFiles().empty());

  TableSet next;
  next.files = &twinFiles;
  std::swap(tables, next);
  for (const std::string& name : names) EXPECT_EQ(exportLines(name, {name + "\n"}), "");
  EXPECT_TRUE(commitReports().empty());
  for (const std::string& name : names) EXPECT_EQ(table(name), "Key,Value\n" + name + "\n");
}

TEST_F(CommitFaultTest, TheLastReplacementFailingNamesNoOther) {
  for (const char* name : {"a", "b"}) dir.write(tableFile(name), "Key,Value\nold\n");
  twin.failReplaceAt = 2;
  for (const char* name : {"a", "b"}) EXPECT_EQ(exportLines(name, {"new\n"}), "");
  EXPECT_EQ(commitReports(),
            std::vector<std::string>{"error: replace " + tableFile("b") + ": " + testing::kInjectedReason + "\n"});
  EXPECT_EQ(table("a"), "Key,Value\nnew\n");
  EXPECT_EQ(table("b"), "Key,Value\nold\n");
}

// One folder spelled several ways (and, through the twin, a second folder the system says is
// the same one, as letter case is on Windows) is swept once, before any new file is made:
// every table commits and every leftover of a killed run is gone.
TEST_F(CommitFaultTest, TheSweepMeetsEachFolderOnceWhateverItsSpelling) {
  dir.makeDir("工具库文件/client_csv_config/sub");
  dir.makeDir("工具库文件/client_csv_config/other");
  FileIdentity sub;
  ASSERT_TRUE(fileIdentity("工具库文件/client_csv_config/sub", sub).ok());
  twin.identities["工具库文件/client_csv_config/other"] = sub;
  dir.write("工具库文件/client_csv_config/.langexport-0-1.new", "left");
  dir.write("工具库文件/client_csv_config/sub/.langexport-1-1.new", "left");
  dir.write(tableFile("y"), "Key,Value\nold\n");
  const std::vector<std::string> names = {"./x", "y", "sub/./t", "sub/u", "./sub/v", "other/w"};
  sweepTableFolders(tables, names);
  EXPECT_EQ(twin.listed,
            (std::vector<std::string>{"工具库文件/client_csv_config", "工具库文件/client_csv_config/sub/."}));
  for (const std::string& name : names) EXPECT_EQ(exportLines(name, {name + "\n"}), "") << name;
  sweepTableFolders(tables, names);  // never again once a new file is made
  EXPECT_EQ(twin.listed.size(), 2u);
  EXPECT_TRUE(commitReports().empty());
  for (const std::string& name : names) EXPECT_EQ(table(name), "Key,Value\n" + name + "\n") << name;
  EXPECT_TRUE(strayFiles().empty());
}

// Random runs whose table names spell two folders in several ways, with a killed run's
// leftovers in each: every table the run met ends with its new text, and nothing else is left.
TEST_F(TableTest, RandomSpellingsOfFoldersCommitEveryTable) {
  dir.makeDir("工具库文件/client_csv_config/sub");
  const std::vector<std::string> folders = {"", "./", ".//", "sub/", "./sub/", "sub/./", "sub//"};
  testing::TestRandom random{25};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    TableSet fresh;
    fresh.sweepLeftovers = true;
    std::swap(tables, fresh);
    std::vector<std::string> names;
    std::map<std::string, std::string> expected;  // by the file, as named without spellings
    for (std::size_t count = 1 + random() % 6; names.size() < count;) {
      const std::string& folder = folders[random() % folders.size()];
      const std::string leaf = std::string(1, static_cast<char>('a' + random() % 4));
      names.push_back(folder + leaf);
      expected[(folder.find("sub") != std::string::npos ? "sub/" : "") + leaf] = "Key,Value\n";
    }
    // The table folder is always swept; a sub-folder where a table of the run is.
    dir.write("工具库文件/client_csv_config/.langexport-0-7.new", "left");
    if (expected.begin()->first.starts_with("sub/") || expected.rbegin()->first.starts_with("sub/")) {
      dir.write("工具库文件/client_csv_config/sub/.langexport-1-7.new", "left");
    }
    sweepTableFolders(tables, names);
    for (const std::string& name : names) {
      EXPECT_EQ(exportLines(name, {name + "\n"}), "") << name;
      expected[(name.find("sub") != std::string::npos ? "sub/" : "") + name.substr(name.size() - 1)] += name + "\n";
    }
    EXPECT_TRUE(commit());
    for (const auto& [file, text] : expected) EXPECT_EQ(table(file), text) << file;
    EXPECT_TRUE(strayFiles().empty());
  }
}

// A write failing once the first 1 MiB was found equal: the table is reported, and no table
// of the run is replaced, the one whose new text was whole included.
TEST_F(CommitFaultTest, AWriteFailingPastTheFirstMegabyteReplacesNoTable) {
  std::string old = "Key,Value\n";
  while (old.size() < 3 * kTableWriteBytes) old += "key" + std::to_string(old.size()) + ",value\n";
  dir.write(tableFile("big"), old);
  dir.write(tableFile("small"), "Key,Value\nold\n");
  EXPECT_EQ(exportLines("small", {"new\n"}), "");
  const int writesBefore = twin.writes;
  twin.failWriteAt = writesBefore + 2;  // the copy of the equal part, then the first changed bytes
  const Status opened = openTable(tableFor(tables, "big"), t);
  ASSERT_TRUE(opened.ok()) << opened.error;
  std::string changed = old.substr(std::string_view(kTableHeader).size(), kTableWriteBytes + 100);
  appendLine(t, changed);
  appendLine(t, std::string(kTableWriteBytes, 'x'));
  const Status closed = closeTable(t);
  EXPECT_EQ(closed.error, "write " + tableFile("big") + ": " + testing::kInjectedReason);
  EXPECT_EQ(twin.writes, writesBefore + 2);
  EXPECT_EQ(commitReports(),
            std::vector<std::string>{"error: no table was replaced, since not every table could be written whole\n"});
  EXPECT_EQ(twin.replaced, std::vector<std::string>{});
  EXPECT_EQ(table("big"), old);
  EXPECT_EQ(table("small"), "Key,Value\nold\n");
  EXPECT_TRUE(strayFiles().empty());
}

// A folder whose listing fails keeps its leftovers; the run commits all the same.
TEST_F(CommitFaultTest, AListingThatFailsLeavesTheLeftoversAndCommits) {
  twin.failedListings.insert("工具库文件/client_csv_config");
  dir.write("工具库文件/client_csv_config/.langexport-0-1.new", "left");
  dir.write(tableFile("a"), "Key,Value\nold\n");
  sweepTableFolders(tables, {"a", "b"});
  for (const char* name : {"a", "b"}) EXPECT_EQ(exportLines(name, {"new\n"}), "");
  EXPECT_TRUE(commitReports().empty());
  EXPECT_EQ(table("a"), "Key,Value\nnew\n");
  EXPECT_EQ(table("b"), "Key,Value\nnew\n");
  EXPECT_EQ(strayFiles(), std::vector<std::string>{".langexport-0-1.new"});
}

// What the system would refuse only at the replacement is refused at the open, with the
// open's own message, so no table is replaced before it is found.
TEST_F(TableTest, WhatTheReplacementWouldRefuseIsRefusedAtTheOpen) {
  const std::string tooLong(300, 'n');
  const std::string opened = exportLines(tooLong, {"a,1\n"});
  EXPECT_EQ(opened.rfind("open " + tableFile(tooLong) + ": ", 0), 0u) << opened;
  dir.write(tableFile("locked"), "Key,Value\nold\n");
  std::filesystem::permissions(dir.at(tableFile("locked")), std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  const std::string readOnly = exportLines("locked", {"a,1\n"});
  EXPECT_EQ(readOnly.rfind("open " + tableFile("locked") + ": ", 0), 0u) << readOnly;
#ifdef _WIN32
  for (const char* refused : {"CON", "sub/aux", "a?b", "a<b", "nul.x"}) {
    const std::string text = exportLines(refused, {"a,1\n"});
    EXPECT_EQ(text.rfind("open " + tableFile(refused) + ": ", 0), 0u) << refused << ": " << text;
  }
#endif
  EXPECT_TRUE(commit());
  EXPECT_EQ(table("locked"), "Key,Value\nold\n");
  EXPECT_TRUE(strayFiles().empty());
  std::filesystem::permissions(dir.at(tableFile("locked")), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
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
