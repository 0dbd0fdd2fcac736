#include "diff/table_diff.h"

#include <string>
#include <unordered_map>

namespace langexport {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::string_view kHeaderLine = "Key,Value";

TableLine lineOf(std::string_view line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return TableLine{line, {}, false};
  return TableLine{line.substr(0, comma), line.substr(comma + 1), true};
}

// For every new line, the old line of the same key and occurrence, or kNone; `oldTaken`
// marks the old lines so matched.
std::vector<std::size_t> matchLines(const std::vector<TableLine>& oldLines, const std::vector<TableLine>& newLines,
                                    std::vector<bool>& oldTaken) {
  // Each key's old lines as a chain: the map holds the next one not yet matched.
  std::vector<std::size_t> nextOfKey(oldLines.size(), kNone);
  std::unordered_map<std::string_view, std::size_t> nextOld;
  nextOld.reserve(oldLines.size());
  for (std::size_t j = oldLines.size(); j-- > 0;) {
    auto [at, fresh] = nextOld.try_emplace(oldLines[j].key, j);
    if (!fresh) {
      nextOfKey[j] = at->second;
      at->second = j;
    }
  }
  std::vector<std::size_t> matched(newLines.size(), kNone);
  oldTaken.assign(oldLines.size(), false);
  for (std::size_t i = 0; i < newLines.size(); ++i) {
    const auto at = nextOld.find(newLines[i].key);
    if (at == nextOld.end() || at->second == kNone) continue;
    matched[i] = at->second;
    oldTaken[at->second] = true;
    at->second = nextOfKey[at->second];
  }
  return matched;
}

}  // namespace

std::vector<TableLine> tableLines(std::string_view text) {
  std::vector<TableLine> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (at != 0 || line != kHeaderLine) lines.push_back(lineOf(line));
    at = end + 1;
  }
  return lines;
}

TableDiff diffTables(std::string_view oldText, std::string_view newText) {
  const std::vector<TableLine> oldLines = tableLines(oldText);
  const std::vector<TableLine> newLines = tableLines(newText);
  std::vector<bool> oldTaken;
  const std::vector<std::size_t> matched = matchLines(oldLines, newLines, oldTaken);

  TableDiff diff;
  std::size_t oldNext = 0;  // old lines before this one have been placed
  const auto removedUpTo = [&](std::size_t end) {
    for (; oldNext < end; ++oldNext) {
      if (oldTaken[oldNext]) continue;
      diff.changes.push_back({KeyChangeKind::Removed, oldLines[oldNext].key, oldLines[oldNext].value, {}});
      ++diff.removed;
    }
  };
  // For each new line, the old line the next matched one stands for: the removed lines before
  // it come ahead of the lines added there, as "-" before "+".
  std::vector<std::size_t> nextMatched(newLines.size() + 1, oldLines.size());
  for (std::size_t i = newLines.size(); i-- > 0;) nextMatched[i] = matched[i] != kNone ? matched[i] : nextMatched[i + 1];
  for (std::size_t i = 0; i < newLines.size(); ++i) {
    const TableLine& line = newLines[i];
    const std::size_t j = matched[i];
    if (j == kNone) {
      removedUpTo(nextMatched[i]);
      diff.changes.push_back({KeyChangeKind::Added, line.key, {}, line.value});
      ++diff.added;
      continue;
    }
    if (j >= oldNext) {
      removedUpTo(j);
      oldNext = j + 1;
    }
    if (oldLines[j] != line) {
      diff.changes.push_back({KeyChangeKind::Changed, line.key, oldLines[j].value, line.value});
      ++diff.changed;
    }
    if (j != i) diff.moved = true;
  }
  removedUpTo(oldLines.size());
  if (!diff.changes.empty()) diff.moved = false;
  return diff;
}

}  // namespace langexport
