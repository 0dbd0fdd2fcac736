/*
 * Checks, character for character, the lines that watch mode prints: a clock time in brackets, the
 * message and a line feed. The tests hand fixed times, paths and run summaries to the line
 * builders and compare whole strings in English and Chinese, so a changed word or punctuation mark
 * fails here. The last test covers gathering changed paths into a list without repeats.
 */
#include "app/watch_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

LocalTime at(int hour, int minute, int second) {
  LocalTime t;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  // A builder that rounded the time instead of cutting it would print 14:03:08 for 14:03:07.
  t.nanosecond = 999'999'999;  // the fraction never shows
  return t;
}

TEST(WatchStatus, ChangeLineNamesTheFirstWorkbookAndCountsTheRest) {
  struct Case {
    std::vector<std::string> paths;
    std::string line;
  };
  // The path shown is the first one with a workbook's name, wherever it stands in the list; with
  // no workbook among them it is simply the first path. The count is of all the other paths, so
  // three paths give "and 2 more" and one path gives no count.
  const Case cases[] = {
      {{"策划脚本/道具表.xml"}, "[14:03:07] 策划脚本/道具表.xml changed\n"},
      {{"策划脚本/道具表.xml", "策划脚本/技能表.xml", "工具库文件/LuaConfig.txt"},
       "[14:03:07] 策划脚本/道具表.xml changed (and 2 more)\n"},
      // Excel's save file comes before the workbook it becomes.
      {{"策划脚本/6F4B3C20", "策划脚本/道具表.xml"}, "[14:03:07] 策划脚本/道具表.xml changed (and 1 more)\n"},
      {{"工具库文件/LuaConfig.txt", "策划脚本/界面"}, "[14:03:07] 工具库文件/LuaConfig.txt changed (and 1 more)\n"},
      {{}, "[14:03:07] changes\n"},
      // A name with a line break or a carriage return stays on the line.
      {{"策划脚本/道\n具\r.xml"}, "[14:03:07] 策划脚本/道\\n具\\r.xml changed\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(changeLine(MessageLanguage::English, at(14, 3, 7), c.paths), c.line);
}

TEST(WatchStatus, ResultLineCountsAndRoundsToHundredths) {
  struct Case {
    RunSummary summary;
    std::int64_t elapsed;
    std::string line;
  };
  // Elapsed time is in nanoseconds and half a hundredth rounds up: 4,999,999 gives 0.00 and
  // 5,000,000 gives 0.01. 125.996 s carries into the whole seconds as 126.00, and a negative time
  // prints as 0.00. One row count is too large for 32 bits.
  const Case cases[] = {
      {{17, 12034, 0}, 210'000'000, "[09:05:01] exported 17 tables, 12034 rows in 0.21 s; export problems: 0\n"},
      {{1, 1, 1}, 4'999'999, "[09:05:01] exported 1 table, 1 row in 0.00 s; export problems: 1\n"},
      {{0, 0, 2}, 5'000'000, "[09:05:01] exported 0 tables, 0 rows in 0.01 s; export problems: 2\n"},
      {{300, 9'000'000'000, 0}, 125'996'000'000, "[09:05:01] exported 300 tables, 9000000000 rows in 126.00 s; export problems: 0\n"},
      {{2, 5, 0}, -1, "[09:05:01] exported 2 tables, 5 rows in 0.00 s; export problems: 0\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(resultLine(MessageLanguage::English, at(9, 5, 1), c.summary, c.elapsed), c.line);
}

TEST(WatchStatus, ResultLineEndsWithWhatTheExportChanged) {
  RunSummary summary{2, 9, 0};
  EXPECT_EQ(resultLine(MessageLanguage::English, at(9, 5, 1), summary, 20'000'000),
            "[09:05:01] exported 2 tables, 9 rows in 0.02 s; export problems: 0\n");
  // Values go in by position. For an existing table the fourth to sixth are the numbers after +, -
  // and ~; the second marks a new table, whose third is its key count; the last marks rows that
  // only moved.
  TableChange items{"item_name", false, 0, 2, 0, 1, false};
  TableChange skills{"skill_text", true, 40};
  TableChange ui{"ui_text", false, 0, 0, 0, 0, true};
  summary.changes = {items, skills, ui};
  EXPECT_EQ(resultLine(MessageLanguage::English, at(9, 5, 1), summary, 20'000'000),
            "[09:05:01] exported 2 tables, 9 rows in 0.02 s; export problems: 0; changed: item_name +2 -0 ~1, "
            "skill_text new (40 keys), ui_text moved\n");
  EXPECT_EQ(resultLine(MessageLanguage::Chinese, at(9, 5, 1), summary, 20'000'000),
            "[09:05:01] 已导出 2 张表，9 行，用时 0.02 秒；导出问题 0 个；改动：item_name +2 -0 ~1，"
            "skill_text 新表（40 个键），ui_text 只是行的顺序变了\n");
}

TEST(WatchStatus, FirstAndNoticeLines) {
  EXPECT_EQ(firstRunLine(MessageLanguage::English, at(0, 0, 0)),
            "[00:00:00] exporting, then watching for changes (Ctrl+C ends)\n");
  // The notice text is passed through as given, so this builder takes no language.
  EXPECT_EQ(noticeLine(at(23, 59, 59), "scanning"), "[23:59:59] scanning\n");
}

TEST(WatchStatus, ChineseLines) {
  const MessageLanguage zh = MessageLanguage::Chinese;
  EXPECT_EQ(resultLine(zh, at(9, 5, 1), RunSummary{4, 18, 0}, 4'000'000), "[09:05:01] 已导出 4 张表，18 行，用时 0.00 秒；导出问题 0 个\n");
  EXPECT_EQ(changeLine(zh, at(14, 3, 7), {"策划脚本/6F4B3C20", "策划脚本/道具表.xml"}),
            "[14:03:07] 策划脚本/道具表.xml 已修改（另有 1 个文件）\n");
  EXPECT_EQ(changeLine(zh, at(14, 3, 7), {}), "[14:03:07] 有文件变化\n");
  EXPECT_EQ(firstRunLine(zh, at(0, 0, 0)), "[00:00:00] 开始导出，之后监视文件变化（按 Ctrl+C 结束）\n");
  EXPECT_EQ(abandonedLine(zh, at(1, 2, 3)), "[01:02:03] 已中断：这次导出作废，没有任何表格被改动\n");
  EXPECT_EQ(abandonedLine(MessageLanguage::English, at(1, 2, 3)),
            "[01:02:03] interrupted: the export was abandoned, and no table changed\n");
}

TEST(WatchStatus, ChangedPathsKeepTheirFirstPlace) {
  std::vector<std::string> paths;
  // A repeat neither adds an entry nor moves the earlier one, so the order stays that of first
  // arrival.
  for (const char* path : {"b", "a", "b", "c", "a"}) noteChangedPath(paths, path);
  EXPECT_EQ(paths, (std::vector<std::string>{"b", "a", "c"}));
}

}  // namespace
}  // namespace langexport
