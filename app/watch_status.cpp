/*
 * Builds the watch's status lines as strings; printing them is left to the caller. Every line
 * opens with the time of day from timePrefix and closes with a line feed. The paths gathered by
 * noteChangedPath are meant for changeLine, which names one and counts the others, so a file
 * reported several times in a burst counts once.
 */
#include "app/watch_status.h"

#include <algorithm>

#include "app/watch_paths.h"
#include "diff/change_lines.h"
#include "text/escape.h"

namespace langexport {
namespace {

// Writes exactly two digits: 7 gives "07", and of 123 only "23" would remain. The value must not
// be negative, since a negative remainder would give a character below '0'.
void appendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

std::string timePrefix(const LocalTime& now) {
  std::string out = "[";
  appendTwoDigits(out, now.hour);
  out += ':';
  appendTwoDigits(out, now.minute);
  out += ':';
  appendTwoDigits(out, now.second);
  out += "] ";
  return out;
}

// Only a count of exactly 1 takes the singular, so none reads "0 tables".
void appendCount(std::string& out, std::int64_t count, std::string_view one, std::string_view many) {
  out += std::to_string(count);
  out += ' ';
  out += count == 1 ? one : many;
}

}  // namespace

void noteChangedPath(std::vector<std::string>& changedPaths, std::string_view path) {
  // New paths go at the end, because changeLine picks by order of arrival.
  if (std::find(changedPaths.begin(), changedPaths.end(), path) == changedPaths.end()) {
    changedPaths.emplace_back(path);
  }
}

std::string firstRunLine(MessageLanguage language, const LocalTime& now) {
  if (language == MessageLanguage::Chinese) return timePrefix(now) + "开始导出，之后监视文件变化（按 Ctrl+C 结束）\n";
  return timePrefix(now) + "exporting, then watching for changes (Ctrl+C ends)\n";
}

// The notice goes in as given, neither translated nor escaped, and must not bring its own line
// feed.
std::string noticeLine(const LocalTime& now, std::string_view notice) {
  return timePrefix(now) + std::string(notice) + "\n";
}

std::string changeLine(MessageLanguage language, const LocalTime& now, const std::vector<std::string>& changedPaths) {
  const bool chinese = language == MessageLanguage::Chinese;
  std::string out = timePrefix(now);
  if (changedPaths.empty()) return out + (chinese ? "有文件变化\n" : "changes\n");
  const auto shown = std::find_if(changedPaths.begin(), changedPaths.end(),
                                  [](const std::string& path) { return isWorkbookName(path); });
  // The early return for an empty list is what makes front() valid here.
  appendEscaped(out, shown == changedPaths.end() ? changedPaths.front() : *shown, EscapeMode::RunReport);
  out += chinese ? " 已修改" : " changed";
  if (changedPaths.size() > 1) {
    // The named path is left out of the count: three paths give 2 more.
    const std::string more = std::to_string(changedPaths.size() - 1);
    out += chinese ? "（另有 " + more + " 个文件）" : " (and " + more + " more)";
  }
  return out + "\n";
}

std::string resultLine(MessageLanguage language, const LocalTime& now, const RunSummary& summary,
                       std::int64_t elapsedNanoseconds) {
  // Hundredths of a second, rounded to the nearest.
  const std::int64_t hundredths = (std::max<std::int64_t>(elapsedNanoseconds, 0) + 5'000'000) / 10'000'000;
  // For example, 1,047,000,000 ns gives 105 hundredths, written as "1." and "05"; without the
  // padding it would read 1.5. A negative time was raised to 0 above, which also keeps the
  // remainder fit for appendTwoDigits.
  std::string seconds = std::to_string(hundredths / 100) + ".";
  appendTwoDigits(seconds, static_cast<int>(hundredths % 100));
  const bool chinese = language == MessageLanguage::Chinese;
  std::string out = timePrefix(now);
  // The export's own problems, named as such: not the check's errors and warnings after it.
  if (chinese) {
    // Chinese has no plural form to choose, so the counts skip appendCount.
    out += "已导出 " + std::to_string(summary.tables) + " 张表，" + std::to_string(summary.rows) + " 行，用时 " +
           seconds + " 秒；导出问题 " + std::to_string(summary.problems) + " 个";
  } else {
    out += "exported ";
    appendCount(out, summary.tables, "table", "tables");
    out += ", ";
    appendCount(out, summary.rows, "row", "rows");
    out += " in " + seconds + " s; export problems: " + std::to_string(summary.problems);
  }
  // What the export changed, appended: the line before it reads as ever.
  if (!summary.changes.empty()) out += (chinese ? "；改动：" : "; changed: ") + changeSummaries(summary.changes, language);
  return out + "\n";
}

// Takes no summary, so the caller must pick this line by the summary's abandoned flag.
std::string abandonedLine(MessageLanguage language, const LocalTime& now) {
  if (language == MessageLanguage::Chinese) return timePrefix(now) + "已中断：这次导出作废，没有任何表格被改动\n";
  return timePrefix(now) + "interrupted: the export was abandoned, and no table changed\n";
}

}  // namespace langexport
