#pragma once
// The lines that show what an export would change: per table its keys' changes, then its
// summary ("item_name: +2 -0 ~1", "item_name: new, 40 keys", "item_name: moved"), as text
// lines or JSON Lines; and the watch's short form of the summaries.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "diff/table_change.h"
#include "diff/table_diff.h"
#include "platform/language.h"

namespace langexport {

// Columns a key or text shows at most in a text line; past them it is cut and "…" follows.
inline constexpr std::size_t kShownTextColumns = 60;

// Appends `text` between double quotes as a report line shows it (one line, controls
// escaped), cut past kShownTextColumns columns with "…" after the closing quote.
void appendShownText(std::string& out, std::string_view text);

// One line per key change ("item_name: + "1003" "新道具"", "- …", "~ "1001" "木剑" -> "桃木剑""),
// then the table's summary line. A created table has the summary line alone.
void appendChangeLines(std::string& out, const TableChange& change, const TableDiff& diff, MessageLanguage language);

// The same as JSON Lines: one object per key change ({"table","change","key","old","new"}),
// then the summary ({"table","summary":"changed"|"moved"|"new", counts}). Texts are whole.
void appendChangeJson(std::string& out, const TableChange& change, const TableDiff& diff);

// The last text line: how many tables would change ("no table would change").
std::string changedTablesLine(std::size_t tables, MessageLanguage language);

// The summaries on one line, for the watch's result line: "item_name +2 -0 ~1, skill_text
// new (40 keys)"; past `maxShown` tables, how many more.
std::string changeSummaries(const std::vector<TableChange>& changes, MessageLanguage language,
                            std::size_t maxShown = 10);

}  // namespace langexport
