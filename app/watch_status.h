#pragma once
// The lines printed around each export while watching, each ending in a line feed, in the
// designer's language (Chinese: "[14:03:07] 已导出 17 张表，12034 行，用时 0.21 秒；导出问题 0 个").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diff/table_change.h"
#include "platform/clock.h"
#include "platform/language.h"

namespace langexport {

// What one export did; rows are the data lines written, header lines not counted.
struct RunSummary {
  int tables = 0;
  std::int64_t rows = 0;
  int problems = 0;
  bool abandoned = false;  // interrupted before any table was replaced
  std::vector<TableChange> changes{};  // what the replaced tables' texts changed
};

// Adds `path` to the changed paths unless it is there already (first arrival keeps its place).
void noteChangedPath(std::vector<std::string>& changedPaths, std::string_view path);

// "[14:03:07] exporting, then watching for changes (Ctrl+C ends)\n": before the first export.
std::string firstRunLine(MessageLanguage language, const LocalTime& now);

// "[14:03:07] <notice>\n": a word from the change watch, e.g. that it scans from now on.
std::string noticeLine(const LocalTime& now, std::string_view notice);

// "[14:03:07] 策划脚本/道具表.xml changed (and 2 more)\n": before an export for changes. It names
// the first workbook among them (Excel's save files come first), else the first path.
std::string changeLine(MessageLanguage language, const LocalTime& now, const std::vector<std::string>& changedPaths);

// "[14:03:07] exported 17 tables, 12034 rows in 0.21 s; export problems: 0\n": after each
// export; when tables changed, "; changed: item_name +2 -0 ~1, skill_text new (40 keys)" before
// the line end.
std::string resultLine(MessageLanguage language, const LocalTime& now, const RunSummary& summary,
                       std::int64_t elapsedNanoseconds);

// "[14:03:07] interrupted: the export was abandoned, and no table changed\n": in place of the
// result line when an interrupt stopped the export before it replaced any table.
std::string abandonedLine(MessageLanguage language, const LocalTime& now);

}  // namespace langexport
