/*
 * Words a table's changes for people, in English or Chinese, and for programs, as JSON Lines. The
 * lines for single keys come from the TableDiff, the summary from the counts and flags of the
 * TableChange, so both arguments must describe the same table. summaryText serves the full text
 * lines and the one-line list alike. The JSON has its own fixed English words, whatever the
 * message language.
 */
#include "diff/change_lines.h"

#include "text/display_columns.h"
#include "text/escape.h"

namespace langexport {
namespace {

bool chinese(MessageLanguage language) { return language == MessageLanguage::Chinese; }

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "+2 -0 ~1", "moved" or "new, 40 keys" (`parenthesised`: "new (40 keys)", for a list).
std::string summaryText(const TableChange& change, MessageLanguage language, bool parenthesised) {
  std::string out;
  if (change.created) {
    const bool zh = chinese(language);
    out.append(zh ? "新表" : "new").append(parenthesised ? (zh ? "（" : " (") : (zh ? "，" : ", "));
    out.append(zh ? std::to_string(change.keys) + " 个键" : counted(change.keys, "key", "keys"));
    if (parenthesised) out.append(zh ? "）" : ")");
    return out;
  }
  // Tested before the counts, so a moved table shows none of them in text.
  if (change.moved) return chinese(language) ? "只是行的顺序变了" : "moved";
  out.append("+").append(std::to_string(change.added));
  out.append(" -").append(std::to_string(change.removed));
  out.append(" ~").append(std::to_string(change.changed));
  return out;
}

// Begins with a comma, as does appendJsonCount, so appendJsonStart has to come first; the caller
// closes the object.
void appendJsonText(std::string& out, std::string_view name, std::string_view text) {
  out += ",\"";
  out += name;
  out += "\":\"";
  appendEscaped(out, text, EscapeMode::JsonString);
  out += '"';
}

void appendJsonCount(std::string& out, std::string_view name, std::size_t count) {
  out += ",\"";
  out += name;
  out += "\":";
  out += std::to_string(count);
}

void appendJsonStart(std::string& out, std::string_view table) {
  out += "{\"table\":\"";
  appendEscaped(out, table, EscapeMode::JsonString);
  out += '"';
}

}  // namespace

void appendShownText(std::string& out, std::string_view text) {
  // startWithin gives back the leading part that fits, so a shorter size below means the text was
  // cut.
  const std::string_view shown = startWithin(text, kShownTextColumns);
  appendQuoted(out, shown, EscapeMode::ReportLine);
  // Put outside the quotes, which tells a cut from a "…" that belongs to the text.
  if (shown.size() < text.size()) out += "…";
}

void appendChangeLines(std::string& out, const TableChange& change, const TableDiff& diff, MessageLanguage language) {
  // Every key of a created table would be an addition; its summary gives their number instead.
  if (!change.created) {
    for (const KeyChange& key : diff.changes) {
      appendEscaped(out, change.table, EscapeMode::RunReport);
      out += key.kind == KeyChangeKind::Added ? ": + " : key.kind == KeyChangeKind::Removed ? ": - " : ": ~ ";
      appendShownText(out, key.key);
      out += ' ';
      if (key.kind == KeyChangeKind::Changed) {
        appendShownText(out, key.oldValue);
        out += " -> ";
      }
      // A removed key has only its old text to show; an added or changed one ends with the new
      // text.
      appendShownText(out, key.kind == KeyChangeKind::Removed ? key.oldValue : key.newValue);
      out += '\n';
    }
  }
  appendEscaped(out, change.table, EscapeMode::RunReport);
  out.append(": ").append(summaryText(change, language, false)).append("\n");
}

void appendChangeJson(std::string& out, const TableChange& change, const TableDiff& diff) {
  if (!change.created) {
    for (const KeyChange& key : diff.changes) {
      appendJsonStart(out, change.table);
      const bool added = key.kind == KeyChangeKind::Added;
      const bool removed = key.kind == KeyChangeKind::Removed;
      appendJsonText(out, "change", added ? "added" : removed ? "removed" : "changed");
      appendJsonText(out, "key", key.key);
      // "old" is left out for an added key and "new" for a removed one, so a reader can tell a
      // missing text from an empty one.
      if (!added) appendJsonText(out, "old", key.oldValue);
      if (!removed) appendJsonText(out, "new", key.newValue);
      out += "}\n";
    }
  }
  appendJsonStart(out, change.table);
  if (change.created) {
    appendJsonText(out, "summary", "new");
    appendJsonCount(out, "keys", change.keys);
  } else {
    // Unlike the text summary, a moved table still carries its three counts here.
    appendJsonText(out, "summary", change.moved ? "moved" : "changed");
    appendJsonCount(out, "added", change.added);
    appendJsonCount(out, "removed", change.removed);
    appendJsonCount(out, "changed", change.changed);
  }
  out += "}\n";
}

std::string changedTablesLine(std::size_t tables, MessageLanguage language) {
  // Zero has a sentence of its own in both languages; Chinese needs no plural form, so only
  // English goes through counted.
  if (chinese(language)) return tables == 0 ? "没有表格会改变\n" : std::to_string(tables) + " 张表格会改变\n";
  if (tables == 0) return "no table would change\n";
  return counted(tables, "table", "tables") + " would change\n";
}

std::string changeSummaries(const std::vector<TableChange>& changes, MessageLanguage language, std::size_t maxShown) {
  std::string out;
  std::size_t shown = 0;
  // Stops at `maxShown` or at the last table, whichever comes first, and `shown` is used again
  // below.
  for (; shown < changes.size() && shown < maxShown; ++shown) {
    if (shown > 0) out += chinese(language) ? "，" : ", ";
    appendEscaped(out, changes[shown].table, EscapeMode::RunReport);  // one line, whatever the name holds
    out.append(" ").append(summaryText(changes[shown], language, true));
  }
  // With 12 changes and a `maxShown` of 10, " (and 2 more)" follows the tenth summary.
  if (shown < changes.size()) {
    const std::string more = std::to_string(changes.size() - shown);
    out += chinese(language) ? "（另有 " + more + " 张表）" : " (and " + more + " more)";
  }
  return out;
}

}  // namespace langexport
